import "@testing-library/jest-dom/vitest";
import { cleanup, configure } from "@testing-library/react";
import { afterEach } from "vitest";
import { TEST_WAIT_MS } from "./testWaits";

configure({ asyncUtilTimeout: TEST_WAIT_MS });

afterEach(() => {
  cleanup();
  localStorage.clear();
});
