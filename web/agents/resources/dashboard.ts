/** The dashboard's origin, fixed into the bundle at build time. */
export function dashboardUrl(): string {
  return __ZELM_BUILD_SETTINGS__.dashboardUrl;
}
