// Voice calls: the call session, the hook that finds a chat session for a call, and the call views.
export { VoiceSession, isVoiceSupported, buildVoiceUrl, type VoiceSessionOptions, type VoicePlatform } from "./VoiceSession";
export { useVoiceSession, type VoiceSessionControls } from "./useVoiceSession";
export { useVoiceCall, callFailedText, type VoiceCall, type VoiceCallOptions, type LastCall } from "./useVoiceCall";
export { VoiceCallOverlay, type VoiceCallOverlayProps } from "./VoiceCallOverlay";
export { VoiceCallPanel, type VoiceCallPanelProps } from "./VoiceCallPanel";
export { CallEndedBanner, type CallEndedBannerProps } from "./CallEndedBanner";
export { CallButton, type CallButtonProps } from "./CallButton";
export { VOICE_STATUS_LABELS, type VoiceState, type VoiceStatus, type VoiceServerMessage } from "./protocol";
export { resampleLinear, floatToPcm16, VOICE_SAMPLE_RATE, VOICE_FRAME_SAMPLES, VOICE_FRAME_BYTES } from "./pcm";
export { formatCallDuration } from "./callFormat";
