/** The look of one row of the sidebar's popup menus. */
export const MENU_ITEM =
  "flex w-full items-center gap-2 rounded-md px-2 py-1.5 text-left text-sm hover:bg-bg-tertiary focus:bg-bg-tertiary focus:outline-none";
