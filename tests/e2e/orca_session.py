"""Orca, speech-dispatcher and the program for a test, in the private
desktop of atspi_session.py, sharing nothing with a user's screen reader.

Orca's own launcher finds other Orcas by process name among all the user's
processes, on every display: `--replace` kills them all (on a blind
developer's desktop, the developer's own screen reader), and without it
Orca refuses to start beside one. So the test's Orca runs under a name of
its own, ORCA_NAME, which a user's Orca never looks for; it is never asked
to replace anything, and nothing is searched for it: its session bus,
accessibility bus, display, home, configuration and speech-dispatcher are
the test's alone.

Run as a script (`orca_session.py ARGS...`), this is that launcher: it runs
the installed Orca's own with ARGS, but for the name and for that search.

What Orca says and what the test expects of it are orca_test.py's; this
file only starts, types and waits.
"""

import importlib.machinery
import importlib.util
import os
import shutil
import signal
import subprocess
import sys
import time

ORCA_NAME = "tarvol-orca"

# What the program does at once, and Orca says.
QUICK = 15.0
# Orca's start, from the launch to "Screen reader on".
ORCA_UP = 60.0


class Failure(Exception):
    pass


def private_env(session, folder):
    """The session's variables with a home and XDG folders of the test's own,
    so that nothing reads or writes a user's settings."""
    return dict(session.env, HOME=folder, XDG_CONFIG_HOME=os.path.join(folder, "config"),
                XDG_DATA_HOME=os.path.join(folder, "data"), XDG_CACHE_HOME=os.path.join(folder, "cache"))


class Speech:
    """speech-dispatcher with an output module that writes what it is given
    to speak into a file, one utterance a line."""

    def __init__(self, session, folder):
        self.log = os.path.join(folder, "spoken.log")
        open(self.log, "w").close()
        config = os.path.join(folder, "speechd")
        os.makedirs(os.path.join(config, "modules"))
        with open(os.path.join(config, "speechd.conf"), "w") as conf:
            # No sound card here: an output method that is missing is only a
            # warning to the module, which never plays anything itself.
            conf.write('AddModule "log" "sd_generic" "log.conf"\nDefaultModule log\nDefaultLanguage "en"\n'
                       'AudioOutputMethod "libao"\n')
        with open(os.path.join(config, "modules", "log.conf"), "w") as conf:
            # The module quotes $DATA for the shell's single quotes itself.
            conf.write(f"GenericExecuteSynth \"printf '%s\\\\n' '$DATA' >> {self.log}\"\n")
            # Whole utterances, never cut at a full stop; UTF-8 whatever the
            # language Orca asks for.
            conf.write('GenericDelimiters "|"\nGenericMaxChunkLength 100000\n')
            for language in ("c", "en", "en-US", "uk"):
                conf.write(f'GenericLanguage "{language}" "{language}" "utf-8"\n')
            conf.write('AddVoice "en" "MALE1" "log"\nDefaultVoice "log"\n')
        self.socket = os.path.join(folder, "speechd.sock")
        # In the foreground, so that it ends with the session.
        session.spawn(["speech-dispatcher", "--run-single", "--config-dir", config, "--socket-path", self.socket,
                       "--timeout", "0", "--log-dir", folder], env=private_env(session, folder),
                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + QUICK
        while not os.path.exists(self.socket):
            if time.monotonic() > deadline:
                raise Failure("speech-dispatcher did not open its socket")
            time.sleep(0.05)
        # Asked on every wait once Orca speaks: raises if it has ended.
        self.alive = None

    def lines(self):
        with open(self.log, encoding="utf-8", errors="replace") as log:
            # Orca says "notification" before a notification's text.
            return [line.strip().removeprefix("notification ").strip() for line in log if line.strip()]

    def mark(self):
        return len(self.lines())

    def since(self, mark):
        return self.lines()[mark:]

    def wait_for(self, mark, wanted, timeout, what, alive=None):
        """The first utterance since `mark` that `wanted` (a text it
        contains, or a test) accepts. `alive` (by default the one set on
        the object) is asked on every look and raises when what should
        speak has ended."""
        test = wanted if callable(wanted) else (lambda line: wanted in line)
        alive = alive or self.alive
        deadline = time.monotonic() + timeout
        while True:
            for line in self.since(mark):
                if test(line):
                    return line
            if alive is not None:
                alive()
            if time.monotonic() > deadline:
                raise Failure(f"Orca did not say {what} within {timeout:.0f} s; it said {self.since(mark)}")
            time.sleep(0.05)


class Orca:
    """The test's Orca, under ORCA_NAME, speaking through `speech`; its
    output is kept for a failure's message."""

    def __init__(self, session, folder, speech):
        self.output = os.path.join(folder, "orca.out")
        env = dict(private_env(session, folder), SPEECHD_ADDRESS=f"unix_socket:{speech.socket}", LANG="C.UTF-8",
                   LANGUAGE="", LC_ALL="C.UTF-8")
        with open(self.output, "w") as output:
            self.process = session.spawn([sys.executable, os.path.abspath(__file__)], env=env, stdout=output,
                                         stderr=subprocess.STDOUT)
        speech.wait_for(0, "Screen reader on", ORCA_UP, "that it is on", alive=self.alive)
        speech.alive = self.alive
        if self.process.pid in orcas_of_this_user():
            raise Failure("the test's Orca runs as \"orca\", where a user's Orca would find it and kill it")

    def alive(self):
        if self.process.poll() is not None:
            raise Failure(f"Orca ended with status {self.process.returncode}: {self.said_itself()}")

    def said_itself(self):
        with open(self.output, encoding="utf-8", errors="replace") as output:
            return output.read()[-2000:].strip() or "(no output)"


def orcas_of_this_user():
    """The processes that Orca's launcher takes for an Orca of this user's."""
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], stdout=subprocess.PIPE, text=True)
    return {int(pid) for pid in found.stdout.split()}


class UsersOrca:
    """With TARVOL_ORCA_BESIDE_USERS=1, an Orca as a user runs it, `orca` on
    a display and buses of its own, beside the test, which must leave it
    running: started only when this user has none running already (a
    second one would refuse to start). Not by default: anyone's
    `orca --replace` (a user restarting theirs, another checkout's older
    test) kills it too, and the test would fail for what it did not do."""

    def __init__(self, session_class, folder):
        self.session = None
        self.process = None
        self.others = orcas_of_this_user()
        if self.others or os.environ.get("TARVOL_ORCA_BESIDE_USERS") != "1":
            return
        self.session = session_class()
        home = os.path.join(folder, "user")
        os.makedirs(home)
        self.output = os.path.join(home, "orca.out")
        with open(self.output, "w") as output:
            # Silent: it has no speech-dispatcher, and starts none of the user's.
            self.process = self.session.spawn(["orca", "--disable", "speech,braille"],
                                              env=dict(private_env(self.session, home), LANG="C.UTF-8"),
                                              stdout=output, stderr=subprocess.STDOUT)

    def describe(self):
        if self.process is not None:
            return f"a user's Orca (process {self.process.pid}, display {self.session.display}) it must leave running"
        return f"{len(self.others)} other Orca(s) of this user's" if self.others else "no other Orca"

    def check_alive(self):
        if self.process is None or self.process.poll() is None:
            return
        with open(self.output, encoding="utf-8", errors="replace") as output:
            said = output.read()[-2000:].strip()
        # Another user's Orca that came up in the same instant (another
        # test's on a shared machine) makes it stand down by itself.
        if self.process.returncode == 1 and "Another screen reader process is already running" in said:
            return
        raise Failure(f"the user's Orca beside the test ended with status {self.process.returncode}: {said}")

    def close(self):
        if self.session is not None:
            self.session.close()


class Player:
    """The program in the session, and its keyboard: each key is typed once
    the screen reader has answered for every key before it (atspi_session's
    KeyAnswers), so that none is lost between them."""

    def __init__(self, session, speech, program, answers):
        self.session = session
        self.speech = speech
        self.answers = answers
        self.started = int(time.time())
        self.process = session.spawn([program], env=dict(session.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                                                         QT_QPA_PLATFORM="xcb", QT_SCALE_FACTOR="1",
                                                         QT_ENABLE_HIGHDPI_SCALING="0"))
        deadline = time.monotonic() + QUICK
        self.window = None
        while self.window is None:
            found = subprocess.run(["xdotool", "search", "--name", "^Tarvol v\\.1\\.0$"], env=session.env,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout.split()
            self.window = found[0] if found else None
            if time.monotonic() > deadline:
                raise Failure("the main window did not appear")
            time.sleep(0.05)
        self.dealt = int(time.time())

    def _type(self, argv, events, what):
        if self.process.poll() is not None:
            raise Failure(f"the program ended with status {self.process.returncode}")
        asked = self.answers.asked()
        subprocess.run(["xdotool", *argv], env=self.session.env, check=True)
        # Each press and each release is asked about.
        if not self.answers.wait(asked + events, QUICK):
            raise Failure(f"{what}: the screen reader did not answer for it within {QUICK:.0f} s "
                          f"({self.answers.describe()})")

    def keys(self, *names):
        for name in names:
            self._type(["key", name], 2 * len(name.split("+")), f"the key {name}")

    def command(self, name):
        """A key the screen reader keeps for itself (Orca's "where am I").
        Orca 43 is asked about it as about any key; Orca 48 grabs it from
        the X server, so the program never sees it and nothing is asked. So
        only the answers still open are waited for."""
        self._type(["key", name], 0, f"the screen reader's key {name}")

    def alt_alone(self):
        # Held a tenth of a second, as a hand holds it.
        self._type(["keydown", "Alt_L", "sleep", "0.1", "keyup", "Alt_L"], 2, "Alt alone")

    def press(self, keys, wanted, what, timeout=QUICK):
        """Keys, then the utterance they must bring."""
        mark = self.speech.mark()
        self.keys(*keys)
        return self.speech.wait_for(mark, wanted, timeout, what)


def _refuse_to_replace(*_):
    raise SystemExit("the test's Orca replaces no other Orca")


def run_orca(args):
    """The installed Orca's launcher with `args`, under ORCA_NAME, not
    looking for other Orcas of the user's."""
    path = shutil.which("orca")
    if path is None:
        return "orca is not installed"
    loader = importlib.machinery.SourceFileLoader("orca_launcher", path)
    launcher = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
    loader.exec_module(launcher)
    missing = [name for name in ("setProcessName", "otherOrcas", "cleanup", "main") if not hasattr(launcher, name)]
    if missing:
        return f"{path} has no {', '.join(missing)}: this Orca starts otherwise"
    name_it = launcher.setProcessName
    launcher.setProcessName = lambda _name: name_it(ORCA_NAME)
    # This one is alone on its buses by construction; whatever the search
    # finds belongs to a user or to another test.
    launcher.otherOrcas = lambda: []
    launcher.cleanup = _refuse_to_replace
    sys.argv = [ORCA_NAME, *args]
    return launcher.main()


if __name__ == "__main__":
    signal.signal(signal.SIGINT, signal.SIG_DFL)
    sys.exit(run_orca(sys.argv[1:]))
