import { useEffect, useState, useSyncExternalStore } from "react";

import { VoiceSession, type VoicePlatform, type VoiceSessionOptions } from "./VoiceSession";
import type { VoiceState } from "./protocol";

export interface VoiceSessionControls extends VoiceState {
  start: () => Promise<void>;
  stop: () => void;
  toggleMute: () => void;
  isSupported: boolean;
}

/** Runs one voice session for a component; the latest options are read when a call starts. */
export function useVoiceSession(options: VoiceSessionOptions, platform?: VoicePlatform): VoiceSessionControls {
  const [session] = useState(() => new VoiceSession(options, platform));
  session.setOptions(options);
  const state = useSyncExternalStore(session.subscribe, session.getSnapshot);

  const { agentId } = options;
  useEffect(() => {
    if (session.agentId !== null && session.agentId !== agentId) session.stop();
  }, [session, agentId]);
  useEffect(() => () => session.dispose(), [session]);

  return { ...state, start: session.start, stop: session.stop, toggleMute: session.toggleMute, isSupported: session.isSupported };
}
