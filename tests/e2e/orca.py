# SPDX-License-Identifier: GPL-3.0-or-later
"""Orca, the screen reader, on a test's desktop: on its X display and accessibility bus, under
the students' locale, speaking through a speech-dispatcher of its own whose log keeps every
text that Orca sends to be spoken. Nothing is heard: the synthesizer writes to ALSA's null
device.

    with Desktop() as desktop, Orca(desktop) as orca:
        program = desktop.spawn([...], env=orca.env)
        since = orca.mark()
        desktop.key("Tab")
        orca.wait_for("ВВОД нажимаемая кнопка", since=since)

Orca refuses to start while another Orca of the same user runs, and its --replace would kill
that one: each Orca here runs in a process namespace of its own, where it sees no other. Where
none can be made, Orca runs as it is: the tests with Orca run one at a time, so none of theirs
is beside it."""

import html
import json
import os
import re
import shutil
import subprocess
import tempfile
import time

from desktop import TIMEOUT, Started, TimedOut

LOCALE = "ru_RU.UTF-8"

# speech-dispatcher's log at level 5 has a line for every message that a client sends, as the
# client sent it (Orca's SSML, before the server's own normalising).
_QUEUED = re.compile(r"Queueing message \|(.*?)\| with priority \d+", re.S)
_TAG = re.compile(r"<[^>]*>")


def has_locale(name=LOCALE):
    names = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.lower().split()
    return name.lower().replace("utf-8", "utf8") in names


def _namespace_command():
    """The prefix that starts a command in a process namespace of its own with its own /proc:
    as root directly, otherwise inside a user namespace that maps the user onto himself; none
    where neither can be made."""
    prefixes = [["unshare", "--pid", "--fork", "--mount-proc"],
                ["unshare", "--user", "--map-current-user", "--pid", "--fork", "--mount-proc"]]
    # Inside a chroot, whose root is no mount point, unshare cannot make the new namespace's
    # mounts private; where /proc is private already, the namespace's own /proc stays inside
    # it all the same (where it is shared, it would cover the system's /proc).
    proc = subprocess.run(["findmnt", "-no", "PROPAGATION", "/proc"], capture_output=True, text=True)
    if proc.stdout.strip() == "private":
        prefixes.append(["unshare", "--pid", "--fork", "--mount-proc", "--propagation", "unchanged"])
    for prefix in prefixes:
        if subprocess.run([*prefix, "true"], capture_output=True).returncode == 0:
            return prefix
    return []


class Orca(Started):
    """Use as a context manager inside a Desktop's. `env` is the environment for the programs
    that Orca reads (the desktop's, under the students' locale)."""

    def __init__(self, desktop, locale=LOCALE, settings=None):
        """`settings`: Orca's own preferences that differ from its defaults, by the names of
        its settings module ({"readFullRowInGUITable": False}), as a student sets them."""
        self.desktop = desktop
        self._settings = settings or {}
        self.env = dict(desktop.env, LANG=locale, LC_ALL=locale)
        self.env.pop("LANGUAGE", None)
        self._processes = []
        self._dir = None
        self._log_offset = 0
        self._log_text = ""
        self._spoken = []

    def _start(self):
        self._dir = tempfile.mkdtemp(prefix="physlabs-orca-")
        config = os.path.join(self._dir, "speech-dispatcher")
        os.makedirs(os.path.join(config, "modules"))
        os.makedirs(os.path.join(self._dir, "log"))
        os.makedirs(os.path.join(self._dir, "orca"))
        if self._settings:
            self._write_preferences(os.path.join(self._dir, "orca"))
        os.symlink("/etc/speech-dispatcher/modules/espeak-ng.conf",
                   os.path.join(config, "modules", "espeak-ng.conf"))
        with open(os.path.join(config, "speechd.conf"), "w") as conf:
            conf.write('LogLevel 5\n'
                       f'LogDir "{self._dir}/log"\n'
                       'AudioOutputMethod "alsa"\n'
                       'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                       'DefaultModule espeak-ng\n'
                       'DefaultLanguage "ru"\n')
        with open(os.path.join(self._dir, ".asoundrc"), "w") as alsa:  # read through HOME
            alsa.write("pcm.!default { type null }\n")
        socket = os.path.join(self._dir, "speechd.sock")
        self.env["SPEECHD_ADDRESS"] = "unix_socket:" + socket
        self._log = os.path.join(self._dir, "log", "speech-dispatcher.log")

        self._processes.append(self.desktop.spawn(
            ["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", config,
             "--communication-method", "unix_socket", "--socket-path", socket,
             "--pid-file", os.path.join(self._dir, "speech-dispatcher.pid")],
            env=dict(self.env, HOME=self._dir)))
        self._wait("speech-dispatcher's socket", lambda: os.path.exists(socket))

        command = [*_namespace_command(), "orca", "--user-prefs", os.path.join(self._dir, "orca")]
        if os.environ.get("PHYSLABS_ORCA_DEBUG"):  # Orca's own account of every event, for a failure
            command += ["--debug-file", os.path.join(os.environ["PHYSLABS_ORCA_DEBUG"], "orca-debug.out")]
        self._processes.append(self.desktop.spawn(command, env=self.env))
        # Its first words ("Чтение с экрана включено."): it listens to the bus from now on.
        self._wait("Orca's first words", lambda: self.spoken())

    def _write_preferences(self, folder):
        # Orca's preferences file as its dialog saves it: the settings in the default profile.
        profile = ["Default", "default"]
        with open(os.path.join(folder, "user-settings.conf"), "w") as prefs:
            json.dump({"general": {"startingProfile": profile, "firstStart": False},
                       "profiles": {"default": {"profile": profile, **self._settings}},
                       "pronunciations": {}, "keybindings": {}}, prefs, indent=4)

    def close(self):
        for process in reversed(self._processes):
            self.desktop.end(process)
        self._processes.clear()
        if self._dir is not None:
            shutil.rmtree(self._dir, ignore_errors=True)
            self._dir = None

    def _wait(self, what, condition, timeout=TIMEOUT):
        deadline = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            for process in self._processes:
                if process.poll() is not None:
                    raise RuntimeError(f"{process.args[0]} ended ({process.returncode}) before {what}")
            if time.monotonic() > deadline:
                raise TimedOut(f"timed out waiting for {what}")
            time.sleep(0.05)

    # --- what Orca spoke -------------------------------------------------------------------

    def spoken(self):
        """Every text that Orca sent to be spoken, in order, as plain text."""
        try:
            with open(self._log, "rb") as log:
                log.seek(self._log_offset)
                chunk = log.read()
        except FileNotFoundError:
            return list(self._spoken)
        self._log_offset += len(chunk)
        self._log_text += chunk.decode("utf-8", "replace")
        end = 0
        for match in _QUEUED.finditer(self._log_text):
            self._spoken.append(" ".join(html.unescape(_TAG.sub("", match.group(1))).split()))
            end = match.end()
        self._log_text = self._log_text[end:] if end else self._log_text[-65536:]
        return list(self._spoken)

    def mark(self):
        """A place in what Orca spoke: what it speaks after it is `spoken()[mark:]`."""
        return len(self.spoken())

    def wait_for(self, *texts, since, whole=False, timeout=TIMEOUT):
        """Waits until Orca has spoken, after the mark `since`, each of `texts` in that order,
        each within one utterance (with `whole`, as the whole utterance but for the full stop
        that Orca puts after a phrase); returns what it spoke after the mark. A time-out tells
        what Orca spoke instead."""
        def fits(text, utterance):
            return utterance.removesuffix(".") == text.removesuffix(".") if whole else text in utterance

        def found():
            said = self.spoken()[since:]
            position = 0
            for text in texts:
                while position < len(said) and not fits(text, said[position]):
                    position += 1
                if position == len(said):
                    return None
                position += 1
            return said
        try:
            return self._wait(f"Orca to say {texts}", found, timeout)
        except TimedOut as error:
            raise TimedOut(f"{error}; it said {self.spoken()[since:]}") from None

    def wait_quiet(self, quiet=1.0, timeout=TIMEOUT):
        """Waits until Orca has spoken nothing new for `quiet` seconds; returns all it spoke."""
        count, since = len(self.spoken()), time.monotonic()

        def still():
            nonlocal count, since
            now = len(self.spoken())
            if now != count:
                count, since = now, time.monotonic()
            return time.monotonic() - since >= quiet
        self._wait("Orca to fall silent", still, timeout)
        return self.spoken()
