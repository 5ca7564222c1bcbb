import type { Locator, Page } from "playwright-core";

/** Types `text` after the last character of an editor; gives what the editor then holds. */
export async function typeAtEnd(editor: Locator, text: string): Promise<string> {
  await editor.press("Control+End");
  await editor.pressSequentially(text);
  return editor.inputValue();
}

/** The question an unsaved edit asks before whatever would take it away. */
export const discardQuestion = (page: Page) => page.getByRole("dialog", { name: "Discard unsaved changes?" });

/** Answers the question and waits until it is gone. */
export async function answerDiscardQuestion(page: Page, answer: "Keep editing" | "Discard") {
  const question = discardQuestion(page);
  await question.getByRole("button", { name: answer }).click();
  await question.waitFor({ state: "detached" });
}
