// The capture processor, loaded into the capture context's audio-worklet
// scope as a module of the app's own origin. It runs on the audio rendering
// thread and only posts a copy of each input block, so no buffer is shared
// with the page.

declare class AudioWorkletProcessor {
  readonly port: MessagePort;
}
declare function registerProcessor(name: string, processor: typeof AudioWorkletProcessor): void;

class ZelmVoiceCapture extends AudioWorkletProcessor {
  process(inputs: Float32Array[][]): boolean {
    const channel = inputs[0]?.[0];
    if (channel && channel.length > 0) this.port.postMessage(channel.slice());
    return true;
  }
}

registerProcessor("zelm-voice-capture", ZelmVoiceCapture);

export {};
