import { useId, useState, type ReactNode } from "react";
import { ensureNotificationPermission, getNotificationsEnabled, setNotificationsEnabled } from "../../chat";
import { isDesktopHost } from "../../native";
import { STAGE } from "../../config";
import { OrgSwitcher } from "../layout/OrgSwitcher";
import { HOST_SHORTCUT, readHotkey, writeHotkey } from "./hotkey";
import { ToggleSwitch } from "./ToggleSwitch";
import { useLaunchAtLogin } from "./useLaunchAtLogin";
import { ErrorMessage } from "../../ui";

function Section({ title, children }: { title: string; children: ReactNode }) {
  const id = useId();
  return (
    <section aria-labelledby={id} className="flex flex-col gap-2">
      <h2 id={id} className="text-xs font-semibold tracking-wide text-text-muted uppercase">
        {title}
      </h2>
      {children}
    </section>
  );
}

function Row({
  labelId,
  label,
  description,
  control,
  error,
}: {
  labelId: string;
  label: string;
  description: ReactNode;
  control: ReactNode;
  error?: string | null;
}) {
  return (
    <div className="rounded-xl border border-border bg-bg-secondary px-4 py-3">
      <div className="flex items-center justify-between gap-4">
        <div className="min-w-0">
          <p id={labelId} className="text-sm font-medium text-text-primary">
            {label}
          </p>
          <p className="text-xs text-text-muted">{description}</p>
        </div>
        {control}
      </div>
      {error && (
        <ErrorMessage className="mt-2 text-xs">
          {error}
        </ErrorMessage>
      )}
    </div>
  );
}

function LaunchAtLoginRow() {
  const { enabled, error, toggle } = useLaunchAtLogin();
  const labelId = useId();
  return (
    <Row
      labelId={labelId}
      label="Launch Zelm at login"
      description="Start Zelm automatically when you sign in to your computer."
      control={<ToggleSwitch checked={enabled} onChange={toggle} labelledBy={labelId} />}
      error={error}
    />
  );
}

function NotificationsRow() {
  const [enabled, setEnabled] = useState(getNotificationsEnabled);
  const [refused, setRefused] = useState(false);
  const labelId = useId();
  const onChange = (next: boolean) => {
    setEnabled(next);
    setNotificationsEnabled(next);
    setRefused(false);
    if (next && isDesktopHost()) {
      void ensureNotificationPermission().then((granted) => setRefused(!granted));
    }
  };
  return (
    <Row
      labelId={labelId}
      label="Notifications"
      description="Show native OS notifications when a new message arrives and Zelm is in the background."
      control={<ToggleSwitch checked={enabled} onChange={onChange} labelledBy={labelId} />}
      error={refused ? "Notifications are not allowed for Zelm. Allow them in your system settings." : null}
    />
  );
}

function HotkeyRow() {
  const [text, setText] = useState(() => readHotkey());
  const labelId = useId();
  return (
    <Row
      labelId={labelId}
      label="Global hotkey"
      description={
        <>
          Press this shortcut from anywhere to open the popout chat. The desktop app listens for {HOST_SHORTCUT}.
        </>
      }
      control={
        <input
          type="text"
          aria-labelledby={labelId}
          value={text}
          onChange={(e) => {
            setText(e.target.value);
            writeHotkey(e.target.value);
          }}
          className="w-40 rounded-md border border-border bg-transparent px-2 py-1 text-xs text-text-primary"
        />
      }
    />
  );
}

export function SettingsPage() {
  return (
    <div className="mx-auto flex w-full max-w-2xl flex-col gap-6 p-8">
      <h1 className="text-xl font-semibold text-text-primary">Settings</h1>
      <Section title="Organisation">
        <OrgSwitcher />
      </Section>
      <Section title="Desktop">
        <LaunchAtLoginRow />
        <NotificationsRow />
        <HotkeyRow />
      </Section>
      <Section title="Environment">
        <div className="rounded-xl border border-border bg-bg-secondary px-4 py-3 text-sm text-text-secondary">
          Stage: {STAGE}
        </div>
      </Section>
    </div>
  );
}
