// The calls that each page of another origin makes through a bridge, in this
// order, with the page's scheme and origin as it sees them. Pages in frames
// hand the outcomes to the page that framed them; a top page reports them to
// its own server.
const CALLS = [
  ["app_version"],
  ["plugin:app|version"],
  ["plugin:window|title"],
  ["is_offline_ready"],
  ["set_offline_ready", { ready: true }],
  ["list_printers"],
  ["print_raw_printer"],
  ["print_raw_tcp"],
  ["check_update"],
  ["install_update"],
  ["nothing"],
  ["plugin:__channel__|fetch"],
];

async function runCalls(page) {
  const bridge = page.velmorant;
  const outcomes = [];
  for (const [name, args] of CALLS) {
    outcomes.push(await bridge.invoke(name, args).then(
      (value) => ({ name, resolved: value }), (reason) => ({ name, rejected: reason })));
  }
  return { scheme: page.location.protocol, origin: page.origin, outcomes };
}

function handOver(check, result) {
  const message = { check, ...result };
  if (window.parent !== window) {
    window.parent.postMessage(message, "*");
  } else {
    fetch("/report", { method: "POST", body: JSON.stringify(message) });
  }
}

window.addEventListener("error", (event) => handOver("page_error", { error: event.message }));
