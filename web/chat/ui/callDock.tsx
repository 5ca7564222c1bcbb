// Where voice calls join the agent chat view: whether a call may start, the
// panel's start action and the floating dock. Calls themselves live with the
// voice pieces; until they are mounted here the view offers no call.

import type { ReactNode } from "react";

import type { Agent } from "../../api";

/** A call needs the agent's runtime online, and a voice that the agent record does not turn off. */
export function canStartVoiceCall(isDaemonConnected: boolean | null, agent?: Pick<Agent, "voiceConfig"> | null): boolean {
  return isDaemonConnected === true && agent?.voiceConfig?.enabled !== false;
}

export interface ChatCallOptions {
  chatServiceUrl: string;
  agentId: string;
  agentName: string;
  agent?: Agent | null;
  sessionId: string | null;
  isDaemonConnected: boolean | null;
}

export interface ChatCall {
  /** The panel's "Start voice call", when a call can start. */
  onStartCall?: () => void;
  /** The docked call, the full-screen call or the ended-call banner, floating over the view. */
  dock: ReactNode;
}

export function useChatCall(_options: ChatCallOptions): ChatCall {
  return { onStartCall: undefined, dock: null };
}
