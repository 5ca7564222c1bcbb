// Query keys: the domain root, the key's name, then the parts the key's
// builder makes of its arguments. The root alone addresses the whole domain,
// since the query library matches keys by prefix.

type Builder = (...args: never[]) => readonly unknown[];

export type QueryKeys<Root extends string, Builders extends Record<string, Builder>> = {
  readonly all: readonly [Root];
} & {
  readonly [Name in keyof Builders & string]: (
    ...args: Parameters<Builders[Name]>
  ) => readonly [Root, Name, ...ReturnType<Builders[Name]>];
};

export type RootedQueryKeys<Root extends string, Builders extends Record<string, Builder>> = {
  readonly all: readonly [Root];
} & {
  readonly [Name in keyof Builders & string]: (...args: Parameters<Builders[Name]>) => readonly [Root, ...ReturnType<Builders[Name]>];
};

export function createQueryKeys<const Root extends string, const Builders extends Record<string, Builder>>(
  root: Root,
  builders: Builders,
): QueryKeys<Root, Builders> {
  const keys: Record<string, unknown> = { all: [root] };
  for (const [name, build] of Object.entries(builders)) {
    keys[name] = (...args: never[]) => [root, name, ...build(...args)];
  }
  return keys as QueryKeys<Root, Builders>;
}

/**
 * Keys whose builders give every part after the root, for the domains whose
 * shapes were settled before the factories (["teams", "detail", id],
 * ["agents", id]): the key's name does not appear in the key, so the builders
 * themselves keep the keys of different kinds apart.
 */
export function createRootedQueryKeys<const Root extends string, const Builders extends Record<string, Builder>>(
  root: Root,
  builders: Builders,
): RootedQueryKeys<Root, Builders> {
  const keys: Record<string, unknown> = { all: [root] };
  for (const [name, build] of Object.entries(builders)) {
    keys[name] = (...args: never[]) => [root, ...build(...args)];
  }
  return keys as RootedQueryKeys<Root, Builders>;
}

/** The prefix (root, name) that every key of one name of a `createQueryKeys` factory begins with. */
export function keysNamed<const Root extends string, Builders extends Record<string, Builder>, const Name extends keyof Builders & string>(
  keys: QueryKeys<Root, Builders>,
  name: Name,
): readonly [Root, Name] {
  return [keys.all[0], name];
}
