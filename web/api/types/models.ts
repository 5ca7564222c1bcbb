// Model ids known to this build, one enumeration per provider. The catalogue
// the model picker shows comes from the server; these lists only name the ids
// the program refers to itself.
import type { EnumValue } from "./enums";

export const AnthropicModelId = {
  Opus48: "claude-opus-4-8",
  Opus47: "claude-opus-4-7",
  Opus: "claude-opus-4-6",
  Sonnet: "claude-sonnet-4-6",
  Haiku: "claude-haiku-4-5",
} as const;
export type AnthropicModelId = EnumValue<typeof AnthropicModelId>;

export const OpenAiModelId = {
  GPT4o: "gpt-4o",
  GPT4oMini: "gpt-4o-mini",
  O3: "o3",
  GPT41: "gpt-4.1",
  GPT41Mini: "gpt-4.1-mini",
  GPT41Nano: "gpt-4.1-nano",
  GPT54: "gpt-5.4",
  GPT54Mini: "gpt-5.4-mini",
  GPT54Nano: "gpt-5.4-nano",
  GPT54Pro: "gpt-5.4-pro",
  GPT55: "gpt-5.5",
  O3Mini: "o3-mini",
  O4Mini: "o4-mini",
  TextEmbedding3Small: "text-embedding-3-small",
} as const;
export type OpenAiModelId = EnumValue<typeof OpenAiModelId>;

export const DeepSeekModelId = {
  Chat: "deepseek-chat",
  Reasoner: "deepseek-reasoner",
  V4Flash: "deepseek-v4-flash",
  V4Pro: "deepseek-v4-pro",
} as const;
export type DeepSeekModelId = EnumValue<typeof DeepSeekModelId>;

export const GoogleModelId = {
  Gemini35Flash: "gemini-3.5-flash",
  Gemini31Pro: "gemini-3.1-pro-preview",
  Gemini31FlashLite: "gemini-3.1-flash-lite",
  Gemini25Pro: "gemini-2.5-pro",
  Gemini25Flash: "gemini-2.5-flash",
  Gemini25FlashLite: "gemini-2.5-flash-lite",
  Gemini20Flash: "gemini-2.0-flash",
} as const;
export type GoogleModelId = EnumValue<typeof GoogleModelId>;

export const MiniMaxModelId = {
  M3: "MiniMax-M3",
  M27: "MiniMax-M2.7",
  M27HighSpeed: "MiniMax-M2.7-highspeed",
  M25: "MiniMax-M2.5",
} as const;
export type MiniMaxModelId = EnumValue<typeof MiniMaxModelId>;

export const MistralModelId = {
  Large: "mistral-large-latest",
  Small: "mistral-small-latest",
  Codestral: "codestral-latest",
} as const;
export type MistralModelId = EnumValue<typeof MistralModelId>;

export const XaiModelId = { Grok43: "grok-4.3", Grok4: "grok-4", Grok41Fast: "grok-4.1-fast" } as const;
export type XaiModelId = EnumValue<typeof XaiModelId>;

export const ZhipuModelId = { GLM52: "glm-5.2", GLM51: "glm-5.1", GLM51Air: "glm-5.1-air" } as const;
export type ZhipuModelId = EnumValue<typeof ZhipuModelId>;

export type KnownModelId =
  | AnthropicModelId
  | OpenAiModelId
  | DeepSeekModelId
  | GoogleModelId
  | MiniMaxModelId
  | MistralModelId
  | XaiModelId
  | ZhipuModelId;

/** Preselected by agent creation and the picker's fallback. */
export const DEFAULT_MODEL_ID = AnthropicModelId.Opus48;
