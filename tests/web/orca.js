// SPDX-License-Identifier: GPL-3.0-or-later
// Orca, the screen reader, as a blind student runs it, on an X display of its own: Xvfb with
// openbox, a session bus with the accessibility bus, speech-dispatcher with a module that
// speaks nothing aloud, and Orca itself, whose debug output says every word it speaks
// ("SPEECH OUTPUT: '…'"). Keys go through the X server (xdotool), as a keyboard's do, so that
// Orca sees them before the browser and takes those of its own commands.
// Orca refuses to start beside another Orca of the same user, and its --replace kills every
// one: each Orca here runs in a process namespace of its own, so that runs at the same time
// never meet.
"use strict";
const { execFile, spawn, spawnSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { startSessionBus, startXvfb } = require("./engines");

// speech-dispatcher with one output module, Russian, that runs a command doing nothing, its
// sound going to ALSA's null device (the home's .asoundrc): without a sound device it would
// not start, and a real voice would only slow Orca down.
function writeSpeechConfig(folder, home) {
  fs.mkdirSync(path.join(folder, "modules"), { recursive: true });
  fs.writeFileSync(path.join(folder, "speechd.conf"), 'AddModule "silent" "sd_generic" "silent.conf"\nDefaultModule silent\n' +
                   'DefaultLanguage "ru"\nAudioOutputMethod "alsa"\n');
  fs.writeFileSync(path.join(home, ".asoundrc"), "pcm.!default { type null }\n");
  fs.writeFileSync(path.join(folder, "modules", "silent.conf"),
                   'GenericExecuteSynth "true"\nAddVoice "ru" "MALE1" "ru"\nGenericLanguage "ru" "ru" "utf-8"\n');
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Every word that Orca has spoken, in order, from its debug output.
function spokenIn(log) {
  const words = [];
  for (const line of log.split(/\r?\n/)) {
    const found = line.match(/ - SPEECH OUTPUT: '(.*)'(\{.*\})?\s*$/);
    if (found) words.push(found[1]);
  }
  return words;
}

// Starts the session and Orca in it; gives {env, spoken(), waitForSpeech(test, what),
// quietAfter(), key(...keys), type(text), stop()}. env is what a program needs to run there.
async function startOrca() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "physlabs-web-orca-"));
  fs.mkdirSync(path.join(folder, "home"));
  writeSpeechConfig(path.join(folder, "speech"), path.join(folder, "home"));
  const processes = [];
  const started = (child) => {
    processes.push(child);
    child.on("error", () => {});
    return child;
  };
  let bus = null;
  // Every process of the session ends with it: those started here, and through the session
  // bus's end every other that its runtime folder names (the accessibility bus's own
  // dbus-daemon outlives its launcher).
  const stop = async () => {
    for (const child of processes.reverse()) {
      if (child.exitCode === null && child.signalCode === null) child.kill("SIGKILL");
    }
    if (bus) await bus.end();
    fs.rmSync(folder, { recursive: true, force: true });
  };
  try {
    const xvfb = await startXvfb();
    processes.push(xvfb.process);
    bus = await startSessionBus();
    const runtime = bus.env.XDG_RUNTIME_DIR;
    const env = {
      ...process.env,
      ...bus.env,
      DISPLAY: xvfb.display,
      HOME: path.join(folder, "home"),
      LANG: "ru_RU.UTF-8",
      LANGUAGE: "ru",
      LC_ALL: "ru_RU.UTF-8",
      GNOME_ACCESSIBILITY: "1",  // Firefox's accessibility, which it otherwise asks the desktop for
      SPEECHD_ADDRESS: `unix_socket:${path.join(runtime, "speech.sock")}`,
    };
    delete env.NO_AT_BRIDGE;
    started(spawn("/usr/libexec/at-spi-bus-launcher", ["--launch-immediately"], { stdio: "ignore", env }));
    started(spawn("openbox", [], { stdio: "ignore", env }));
    started(spawn("speech-dispatcher", ["-s", "-t", "0", "-C", path.join(folder, "speech"),
                                        "--communication-method", "unix_socket", "--socket-path", path.join(runtime, "speech.sock")],
                  { stdio: "ignore", env }));
    await sleep(500);
    // Its debug output through a terminal, which Python writes line by line (into a file it
    // would keep 8 KB back).
    const log = path.join(folder, "orca.log");
    // In a process namespace of its own, where Orca sees no other Orca of the user: a user's
    // own needs a user namespace, root's does not. Inside a chroot, whose root is no mount
    // point, unshare cannot make the namespace's mounts private; where /proc is private
    // already, its own /proc stays inside it all the same. Where no namespace can be made,
    // Orca runs as it is: the tests with Orca run one at a time.
    const own = [...(process.getuid() === 0 ? ["--pid"] : ["--user", "--map-current-user", "--pid"]),
                 "--fork", "--kill-child", "--mount-proc"];
    const procIsPrivate = spawnSync("findmnt", ["-no", "PROPAGATION", "/proc"], { encoding: "utf8" }).stdout?.trim() === "private";
    const namespace = [own, ...(procIsPrivate ? [[...own, "--propagation", "unchanged"]] : [])]
      .find((prefix) => spawnSync("unshare", [...prefix, "true"], { stdio: "ignore" }).status === 0);
    const orca = ["script", "-qfc", `orca -d braille -d main-window -u ${path.join(folder, "orca")} --debug-file=/dev/tty`, log];
    started(namespace ? spawn("unshare", [...namespace, ...orca], { stdio: "ignore", env })
                      : spawn(orca[0], orca.slice(1), { stdio: "ignore", env }));
    const spoken = () => (fs.existsSync(log) ? spokenIn(fs.readFileSync(log, "utf8")) : []);
    // Waits until what Orca has spoken since `from` (an index into spoken()) passes `test`.
    async function waitForSpeech(from, test, what, timeout = 15_000) {
      for (const deadline = Date.now() + timeout; ;) {
        const words = spoken().slice(from);
        if (test(words)) return words;
        if (Date.now() > deadline) throw new Error(`Orca did not say ${what}; it said: ${JSON.stringify(words)}`);
        await sleep(100);
      }
    }
    // What Orca says from `from` on, once it has said nothing more for `quiet` ms.
    async function speechAfter(from, quiet = 1500, timeout = 15_000) {
      let count = -1;
      let since = Date.now();
      for (const deadline = Date.now() + timeout; Date.now() < deadline; await sleep(100)) {
        const words = spoken().slice(from);
        if (words.length !== count) {
          count = words.length;
          since = Date.now();
        } else if (Date.now() - since >= quiet) {
          return words;
        }
      }
      return spoken().slice(from);
    }
    await waitForSpeech(0, (words) => words.length > 0, "that it started", 30_000);
    const xdotool = (...args) => new Promise((resolve, reject) =>
      execFile("xdotool", args, { env }, (error) => (error ? reject(error) : resolve())));
    return {
      env,
      spoken,
      waitForSpeech,
      speechAfter,
      // Keys as xdotool names them ("Tab", "Return", "Right", "3"), one after the other.
      key: (...keys) => xdotool("key", "--delay", "200", ...keys),
      type: (text) => xdotool("type", "--delay", "200", text),
      stop,
    };
  } catch (failure) {
    const log = path.join(folder, "orca.log");
    if (fs.existsSync(log)) failure.message += `\nOrca's last words:\n${fs.readFileSync(log, "utf8").split("\n").slice(-15).join("\n")}`;
    await stop();
    throw failure;
  }
}

module.exports = { startOrca, spokenIn };
