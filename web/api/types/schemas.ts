import { z } from "zod";
import { enumValues, TtsModel } from "./enums";

export const VoiceSettings = z.object({
  voiceId: z
    .string()
    .regex(/^[A-Za-z0-9]{8,64}$/)
    .optional(),
  ttsModel: z.enum(enumValues(TtsModel) as [TtsModel, ...TtsModel[]]).optional(),
  enabled: z.boolean().optional(),
});
export type VoiceSettings = z.infer<typeof VoiceSettings>;

export const BillingSettings = z.object({
  gracePeriodDays: z.number().int().positive().optional(),
  launchDiscountEnabled: z.boolean().optional(),
});
export type BillingSettings = z.infer<typeof BillingSettings>;
