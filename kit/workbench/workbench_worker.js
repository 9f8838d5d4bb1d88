// The workbench's worker: the kit's core (WebAssembly; tools/make-workbench puts fflate and the
// module's script before this one) answers the page's requests one at a time, in order.
"use strict";

const ready = createTarnavelo().then((kit) => new kit.Workbench());

const operations = {
  // A dictionary given: a table's bytes, imported, or a source's bytes or text, taken.
  give: (workbench, { role, name, bytes, source, choices }) =>
    workbench.give(role, name, bytes !== undefined ? new Uint8Array(bytes) : source, choices ?? {}),
  own: (workbench, { source }) => workbench.own(source),
  draw: (workbench, { text, options }) => workbench.draw(text, options),
  forget: (workbench) => workbench.forget(),
};

let queue = Promise.resolve();
onmessage = ({ data }) => {
  queue = queue.then(async () => {
    try {
      const workbench = await ready;
      postMessage({ id: data.id, answer: operations[data.operation](workbench, data.request) });
    } catch (error) {
      postMessage({ id: data.id, failed: String(error?.message ?? error) });
    }
  });
};
