export * from "./enums";
export * from "./models";
export * from "./values";
export * from "./schemas";
export * from "./records";
