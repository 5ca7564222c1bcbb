// Sample-rate conversion and 16-bit PCM framing for the voice socket. The
// service takes 24 kHz mono PCM in frames of exactly 960 samples (40 ms).

export const VOICE_SAMPLE_RATE = 24_000;
export const VOICE_FRAME_SAMPLES = 960;
export const VOICE_FRAME_BYTES = VOICE_FRAME_SAMPLES * 2;

/**
 * Where the next output sample falls, carried from one capture block to the
 * next. `position` counts input samples from the start of the next block; the
 * sample just before that block is `last`, so an output sample that falls
 * between two blocks is mixed from both and none is lost or repeated.
 */
export interface ResamplerState {
  position: number;
  last: number;
}

export const createResamplerState = (): ResamplerState => ({ position: 0, last: 0 });

/**
 * Linear resampling of one block from `rate` to 24 kHz. Without a state the
 * block stands alone; with one, consecutive blocks resample as one stream.
 */
export function resampleLinear(samples: Float32Array, rate: number, state: ResamplerState = createResamplerState()): Float32Array {
  if (rate === VOICE_SAMPLE_RATE) return samples;
  const length = samples.length;
  if (length === 0 || !(rate > 0)) return new Float32Array(0);
  const step = rate / VOICE_SAMPLE_RATE;
  const last = length - 1;
  const count = state.position > last ? 0 : Math.floor((last - state.position) / step) + 1;
  const out = new Float32Array(count);
  for (let i = 0; i < count; i++) {
    const p = state.position + i * step;
    const index = Math.floor(p);
    const fraction = p - index;
    const before = index < 0 ? state.last : samples[index];
    const after = index + 1 <= last ? samples[index + 1] : samples[last];
    out[i] = before + (after - before) * fraction;
  }
  state.position += count * step - length;
  state.last = samples[last];
  return out;
}

/** Float samples to signed 16-bit: clamped to [-1, 1], negatives scaled by 32,768, the rest by 32,767. */
export function floatToPcm16(samples: Float32Array): Int16Array {
  const out = new Int16Array(samples.length);
  for (let i = 0; i < samples.length; i++) {
    const s = Math.max(-1, Math.min(1, samples[i]));
    out[i] = Math.trunc(s < 0 ? s * 32_768 : s * 32_767);
  }
  return out;
}

/** The service's little-endian 16-bit PCM as floats in [-1, 1); a trailing odd byte is left out. */
export function pcm16ToFloat(bytes: ArrayBuffer): Float32Array {
  const view = new DataView(bytes);
  const out = new Float32Array(Math.floor(bytes.byteLength / 2));
  for (let i = 0; i < out.length; i++) out[i] = view.getInt16(i * 2, true) / 32_768;
  return out;
}

function pcm16Bytes(samples: Float32Array): ArrayBuffer {
  const pcm = floatToPcm16(samples);
  const bytes = new ArrayBuffer(pcm.length * 2);
  const view = new DataView(bytes);
  for (let i = 0; i < pcm.length; i++) view.setInt16(i * 2, pcm[i], true);
  return bytes;
}

/**
 * Turns capture blocks at the device's rate into whole 40 ms frames. Samples
 * short of a frame wait for the next block; a frame is never split.
 */
export class VoiceFrameAssembler {
  private carry = new Float32Array(0);
  private resampler = createResamplerState();

  constructor(private readonly rate: number) {}

  /** Samples waiting for the next frame. */
  get pending(): number {
    return this.carry.length;
  }

  /** Appends one block; returns the frames it completed, each 1,920 bytes. */
  push(block: Float32Array): ArrayBuffer[] {
    const resampled = resampleLinear(block, this.rate, this.resampler);
    const joined = new Float32Array(this.carry.length + resampled.length);
    joined.set(this.carry);
    joined.set(resampled, this.carry.length);
    const frames: ArrayBuffer[] = [];
    let offset = 0;
    while (joined.length - offset >= VOICE_FRAME_SAMPLES) {
      frames.push(pcm16Bytes(joined.subarray(offset, offset + VOICE_FRAME_SAMPLES)));
      offset += VOICE_FRAME_SAMPLES;
    }
    this.carry = joined.slice(offset);
    return frames;
  }

  /** Forgets waiting samples: the next block starts a new stream. */
  clear(): void {
    this.carry = new Float32Array(0);
    this.resampler = createResamplerState();
  }
}
