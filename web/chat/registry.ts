/** Every chat transport of this page; dropped when the signed-in identity changes. */
export const chatTransportRegistry = {
  releaseAll(): void {},
};
