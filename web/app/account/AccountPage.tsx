import { UserProfile } from "../../auth";

export function AccountPage() {
  return (
    <div className="mx-auto flex w-full max-w-3xl flex-col gap-4 p-6">
      <h1 className="text-xl font-semibold text-text-primary">Account</h1>
      <UserProfile routing="hash" />
    </div>
  );
}
