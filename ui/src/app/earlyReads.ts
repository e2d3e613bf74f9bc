// Reads of the start-up load asked for before the first render, so the back end answers them
// while the page renders. Only the start-up load takes them, each answer at most once; a load
// that finds none (a later one, or other arguments) asks again.
import { invoke, type CommandName, type Commands } from '../shell/invoke';

type Args<K extends CommandName> = Commands[K]['args'];
type Answer<K extends CommandName> = Promise<Commands[K]['result']>;

const asked = new Map<string, Promise<unknown>>();
const keyOf = (command: CommandName, args: unknown) => `${command} ${JSON.stringify(args)}`;
const call = <K extends CommandName>(command: K, args: Args<K>) =>
  (invoke as (c: K, a: Args<K>) => Answer<K>)(command, args);

export function askEarly<K extends CommandName>(command: K, args: Args<K>): void {
  const answer = call(command, args);
  // Whoever takes it sees the failure; an answer nobody takes must not be reported as unhandled.
  answer.catch(() => undefined);
  asked.set(keyOf(command, args), answer);
}

export function takeEarly<K extends CommandName>(command: K, args: Args<K>): Answer<K> | undefined {
  const key = keyOf(command, args);
  const answer = asked.get(key) as Answer<K> | undefined;
  asked.delete(key);
  return answer;
}

// The early answer when there is one, else a call made now.
export function invokeAtStart<K extends CommandName>(command: K, args: Args<K>): Answer<K> {
  return takeEarly(command, args) ?? call(command, args);
}
