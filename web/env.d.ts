/// <reference types="vite/client" />

// Replaced at build time by the bundler with the resolved build settings.
declare const __ZELM_BUILD_SETTINGS__: import("./buildSettings").WebBuildSettings;
