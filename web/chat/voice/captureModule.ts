// The capture processor as its own packed module: the bundler emits it next
// to the app's scripts, so it loads from the app's origin under script-src
// 'self' and the content security policy needs no "blob:".
import captureModuleUrl from "./captureProcessor.ts?worker&url";

export const VOICE_CAPTURE_PROCESSOR = "zelm-voice-capture";
export const VOICE_CAPTURE_MODULE_URL: string = captureModuleUrl;
