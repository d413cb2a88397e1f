// The start page's script, run on its own: a fake page, bridge, fetch and
// clock stand in for the web view, so every road of the start can be timed.
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const test = require("node:test");
const vm = require("node:vm");

const HOST = "till.test:8443";
const TARGET = `https://${HOST}/app`;
const PROBE = `https://${HOST}/manifest.webmanifest`;
const PANELS = ["loading", "updating", "offline"];

const pageSource = fs
  .readFileSync(path.join(__dirname, "..", "..", "ui", "index.html"), "utf8")
  .replaceAll("@VELMORANT_APP_HOST@", HOST);

function pageScript() {
  const scripts = [...pageSource.matchAll(/<script>([\s\S]*?)<\/script>/g)];
  assert.equal(scripts.length, 1, "one inline script");
  return scripts[0][1];
}

// Elements with an id, hidden as the markup says; each remembers whether it
// was ever shown.
function fakeDocument() {
  const elements = {};
  for (const [tag, id] of pageSource.matchAll(/<[a-z0-9]+\b[^>]*\bid="([^"]+)"[^>]*>/g)) {
    let hidden = /\shidden[\s>=]/.test(tag);
    const element = {
      id,
      textContent: "",
      everShown: !hidden,
      listeners: {},
      get hidden() {
        return hidden;
      },
      set hidden(value) {
        hidden = Boolean(value);
        element.everShown ||= !hidden;
      },
      addEventListener(type, listener) {
        (element.listeners[type] ||= []).push(listener);
      },
      click() {
        for (const listener of element.listeners.click || []) listener({ type: "click" });
      },
    };
    elements[id] = element;
  }
  return { elements, getElementById: (id) => elements[id] || null };
}

// A clock that moves only when the test says so.
function fakeClock() {
  let now = 0;
  let nextId = 1;
  const timers = new Map();
  return {
    now: () => now,
    setTimeout(callback, delay) {
      const id = nextId++;
      timers.set(id, { at: now + Math.max(0, delay || 0), callback });
      return id;
    },
    clearTimeout(id) {
      timers.delete(id);
    },
    async advance(ms) {
      const end = now + ms;
      for (;;) {
        await settle();
        const due = [...timers].filter(([, t]) => t.at <= end).sort((a, b) => a[1].at - b[1].at);
        if (due.length === 0) break;
        const [id, timer] = due[0];
        timers.delete(id);
        now = timer.at;
        timer.callback();
      }
      now = end;
      await settle();
    },
  };
}

// Lets every pending promise callback run.
function settle() {
  return new Promise((resolve) => setImmediate(resolve));
}

function deferred() {
  let resolve, reject;
  const promise = new Promise((yes, no) => {
    resolve = yes;
    reject = no;
  });
  return { promise, resolve, reject };
}

// The page in its own context. Each fetch and each bridge call waits on a
// deferred that the test settles; calls are recorded with their arguments.
function loadPage({ bridge = true } = {}) {
  const document = fakeDocument();
  const clock = fakeClock();
  const fetches = [];
  const calls = [];
  const replaced = [];
  const window = {};
  if (bridge) {
    window.velmorant = {
      invoke(...args) {
        const call = { name: args[0], args, at: clock.now(), ...deferred() };
        calls.push(call);
        return call.promise;
      },
    };
  }
  const fetch = (url, options) => {
    const request = { url, options, at: clock.now(), ...deferred() };
    options.signal.addEventListener("abort", () =>
      request.reject(new DOMException("The operation was aborted.", "AbortError"))
    );
    fetches.push(request);
    return request.promise;
  };
  const location = {
    replace(url) {
      replaced.push({ url, at: clock.now() });
    },
  };
  Object.assign(window, {
    document,
    fetch,
    location,
    AbortController,
    setTimeout: clock.setTimeout,
    clearTimeout: clock.clearTimeout,
  });
  window.window = window;
  vm.runInNewContext(pageScript(), window, { filename: "index.html" });

  const page = {
    clock,
    fetches,
    calls,
    replaced,
    elements: document.elements,
    // The one panel shown; the page never shows two at once.
    shownPanel() {
      const shown = PANELS.filter((id) => !document.elements[id].hidden);
      assert.equal(shown.length, 1, `panels shown: ${shown}`);
      return shown[0];
    },
    lastCall(name) {
      const named = calls.filter((call) => call.name === name);
      assert.ok(named.length > 0, `${name} was called`);
      return named[named.length - 1];
    },
    async answerProbe() {
      fetches[fetches.length - 1].resolve({ type: "opaque", status: 0, ok: false });
      await settle();
    },
    async failProbe() {
      fetches[fetches.length - 1].reject(new TypeError("Load failed"));
      await settle();
    },
    async answer(name, value) {
      page.lastCall(name).resolve(value);
      await settle();
    },
    async refuse(name) {
      page.lastCall(name).reject(new Error(`${name} refusé`));
      await settle();
    },
  };
  return page;
}

test("the probe is light and asks no cache", async () => {
  const page = loadPage();
  await settle();
  assert.equal(page.shownPanel(), "loading");
  assert.equal(page.fetches.length, 1);
  const { url, options } = page.fetches[0];
  assert.equal(url, PROBE);
  assert.equal(options.mode, "no-cors");
  assert.equal(options.cache, "no-store");
  assert.equal(options.signal.aborted, false);
  assert.equal(page.calls.length, 0, "nothing asked of the shell before the probe answers");
});

test("host reachable and no newer release: the application replaces the page", async () => {
  for (const noRelease of [null, undefined]) {
    const page = loadPage();
    await page.answerProbe();
    assert.deepEqual(page.lastCall("check_update").args, ["check_update"]);
    await page.answer("check_update", noRelease);
    assert.deepEqual(page.replaced, [{ url: TARGET, at: 0 }]);
    assert.equal(page.elements.updating.everShown, false);
    assert.equal(page.shownPanel(), "loading");
    await page.clock.advance(20000);
    assert.equal(page.replaced.length, 1, "the probe timer and the update deadline do nothing");
    assert.equal(page.fetches[0].options.signal.aborted, false);
  }
});

test("a failed update check opens the application at once", async () => {
  const page = loadPage();
  await page.answerProbe();
  await page.refuse("check_update");
  assert.deepEqual(page.replaced, [{ url: TARGET, at: 0 }]);
  assert.equal(page.elements.updating.everShown, false);
});

test("an update check slower than 8000 ms is overtaken; its late answer is ignored", async () => {
  const page = loadPage();
  await page.clock.advance(1500);
  await page.answerProbe();
  await page.clock.advance(7999);
  assert.deepEqual(page.replaced, []);
  await page.clock.advance(1);
  assert.deepEqual(page.replaced, [{ url: TARGET, at: 9500 }]);
  await page.answer("check_update", { version: "9.9.9" });
  assert.equal(page.replaced.length, 1);
  assert.equal(page.elements.updating.everShown, false);
  assert.equal(page.calls.filter((call) => call.name === "install_update").length, 0);
});

test("an offered update is shown with its version exactly and then installed", async () => {
  for (const version of ["0.4.0", "1.0.0-rc.2+build.7", "2025.1 « été »"]) {
    const page = loadPage();
    await page.answerProbe();
    await page.answer("check_update", { version, notes: "Notes à ne pas montrer", url: "x" });
    assert.equal(page.shownPanel(), "updating");
    assert.equal(
      page.elements["upd-msg"].textContent,
      "Installation de la version " + version + "\u2026 l'application se relance toute seule."
    );
    assert.deepEqual(page.lastCall("install_update").args, ["install_update"]);
    await page.clock.advance(60000);
    assert.deepEqual(page.replaced, [], "no deadline on the installation");
    assert.equal(page.shownPanel(), "updating");
  }
});

test("a failed installation opens the application with the loading panel", async () => {
  const page = loadPage();
  await page.answerProbe();
  await page.answer("check_update", { version: "0.4.0" });
  await page.refuse("install_update");
  assert.equal(page.shownPanel(), "loading");
  assert.deepEqual(page.replaced, [{ url: TARGET, at: 0 }]);
});

test("host down: the offline-ready mark decides", async (t) => {
  const cases = [
    { name: "mark set", settle: (page) => page.answer("is_offline_ready", true), opens: true },
    { name: "mark not set", settle: (page) => page.answer("is_offline_ready", false), opens: false },
    { name: "question refused", settle: (page) => page.refuse("is_offline_ready"), opens: false },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const page = loadPage();
      await page.failProbe();
      assert.equal(page.shownPanel(), "loading");
      assert.deepEqual(page.lastCall("is_offline_ready").args, ["is_offline_ready"]);
      await c.settle(page);
      assert.deepEqual(page.replaced, c.opens ? [{ url: TARGET, at: 0 }] : []);
      assert.equal(page.shownPanel(), c.opens ? "loading" : "offline");
      assert.equal(page.calls.filter((call) => call.name === "check_update").length, 0);
      await page.clock.advance(10000);
      assert.equal(page.fetches[0].options.signal.aborted, false, "probe timer cancelled");
    });
  }
});

test("the probe gives up after 6000 ms and the offline road follows", async () => {
  const page = loadPage();
  await page.clock.advance(5999);
  assert.equal(page.fetches[0].options.signal.aborted, false);
  assert.equal(page.calls.length, 0);
  await page.clock.advance(1);
  assert.equal(page.fetches[0].options.signal.aborted, true);
  assert.equal(page.lastCall("is_offline_ready").at, 6000);
  await page.answer("is_offline_ready", false);
  assert.equal(page.shownPanel(), "offline");
});

test("retry probes again from the loading panel", async () => {
  const page = loadPage();
  await page.failProbe();
  await page.answer("is_offline_ready", false);
  assert.equal(page.shownPanel(), "offline");

  page.elements.retry.click();
  await settle();
  assert.equal(page.shownPanel(), "loading");
  assert.equal(page.fetches.length, 2);
  assert.equal(page.fetches[1].url, PROBE);

  await page.answerProbe();
  await page.answer("check_update", null);
  assert.deepEqual(page.replaced, [{ url: TARGET, at: 0 }]);
});

test("without the bridge: reachable opens the application, unreachable shows offline", async () => {
  const reachable = loadPage({ bridge: false });
  await reachable.answerProbe();
  assert.deepEqual(reachable.replaced, [{ url: TARGET, at: 0 }]);

  const unreachable = loadPage({ bridge: false });
  await unreachable.failProbe();
  assert.deepEqual(unreachable.replaced, []);
  assert.equal(unreachable.shownPanel(), "offline");
});
