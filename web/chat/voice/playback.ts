// The agent's audio, scheduled back to back on the 24 kHz playback context's
// clock rather than started on arrival, so frames play without gaps or
// overlap; and the chime that tells the user the call is live.
import { pcm16ToFloat, VOICE_SAMPLE_RATE } from "./pcm";

export class VoicePlayback {
  private readonly playing = new Set<AudioBufferSourceNode>();
  private scheduledEnd = 0;

  constructor(private readonly context: BaseAudioContext) {}

  /** One frame of the service; a frame shorter than one sample or of odd length is not played. */
  play(bytes: ArrayBuffer): void {
    if (bytes.byteLength < 2 || bytes.byteLength % 2 !== 0) return;
    const samples = pcm16ToFloat(bytes);
    const buffer = this.context.createBuffer(1, samples.length, VOICE_SAMPLE_RATE);
    buffer.getChannelData(0).set(samples);
    const source = this.context.createBufferSource();
    source.buffer = buffer;
    source.connect(this.context.destination);
    const startAt = Math.max(this.context.currentTime, this.scheduledEnd);
    source.start(startAt);
    this.scheduledEnd = startAt + buffer.duration;
    this.playing.add(source);
    source.onended = () => this.playing.delete(source);
  }

  /** Silences everything playing or scheduled. */
  stop(): void {
    for (const source of this.playing) {
      try {
        source.stop();
      } catch {
        // Never started or already stopped.
      }
    }
    this.playing.clear();
    this.scheduledEnd = 0;
  }

  chime(): void {
    const ctx = this.context;
    const t = ctx.currentTime;
    const gain = ctx.createGain();
    gain.connect(ctx.destination);
    gain.gain.setValueAtTime(0.0001, t);
    gain.gain.exponentialRampToValueAtTime(0.14, t + 0.03);
    gain.gain.exponentialRampToValueAtTime(0.0001, t + 0.22);
    for (const [frequency, at] of [
      [880, t],
      [1318.5, t + 0.1],
    ]) {
      const tone = ctx.createOscillator();
      tone.type = "sine";
      tone.frequency.value = frequency;
      tone.connect(gain);
      tone.start(at);
      tone.stop(at + 0.12);
    }
  }
}
