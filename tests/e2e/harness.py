"""Runs the built program in a fresh folder and takes stock of everything it leaves there."""
import fcntl
import importlib
import os
import pty
import resource
import select
import shutil
import signal
import socket
import stat
import subprocess
import sys
import tempfile
import termios
import threading
import time
import unittest

UNPRIVILEGED = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]


class Program:
    """The program under test: the Linux build, or the Windows build run under wine."""

    def __init__(self, path, windows):
        self.path = os.path.abspath(path)
        self.windows = windows
        # An abnormal end: abort's signal on Linux, abort's status 3 on Windows.
        self.aborted = 3 if windows else -signal.SIGABRT
        self.unprivileged_home = None
        self.unprivileged_path = None
        self.warmed_up = []  # for whom wine's prefix and server are ready: False for root

    def command(self, unprivileged=False):
        path = self.unprivileged_copy() if unprivileged else self.path
        return ["wine", path] if self.windows else [path]

    def unprivileged_copy(self):
        """The program copied where the unprivileged user may run it: the build's own folder
        may be one that only its owner can enter."""
        if self.unprivileged_path is None:
            folder = tempfile.mkdtemp(prefix="tarnavelo-program-")
            os.chmod(folder, 0o755)
            self.unprivileged_path = os.path.join(folder, os.path.basename(self.path))
            shutil.copy(self.path, self.unprivileged_path)
        return self.unprivileged_path

    def environment(self, unprivileged=False):
        if not self.windows:
            return None
        # No offer to install the .NET and HTML engines into a new prefix.
        environment = dict(os.environ, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
        if unprivileged:
            # Wine runs only in a prefix that its user owns.
            environment.update(HOME=self.unprivileged_home,
                               WINEPREFIX=os.path.join(self.unprivileged_home, "prefix"))
        return environment

    def console(self, text):
        """Console bytes as the program writes them: text streams store CR LF on Windows."""
        return text.replace(b"\n", b"\r\n") if self.windows else text

    def warm_up(self, unprivileged=False):
        """Wine makes its prefix at its first start; that start is no test's. A wine server that
        stays up between runs spares each run its start. The server and the services it starts
        keep the streams they were given, so these are the null device, not a test's pipes.
        The unprivileged user gets a prefix and a server of its own, at its first run, so that
        a class of tests that never runs as that user never waits for them."""
        if not self.windows or unprivileged in self.warmed_up:
            return
        user = []
        if unprivileged:
            self.unprivileged_home = tempfile.mkdtemp(prefix="tarnavelo-wine-")
            os.chown(self.unprivileged_home, 65534, 65534)
            user = UNPRIVILEGED
        self.warmed_up.append(unprivileged)
        environment = self.environment(unprivileged)
        # A server starts only in a prefix's folder, and the one that a run starts ends once it
        # is idle, so that each later run starts another: a new prefix's folder is made first,
        # and the first run fills it in beside the server that stays.
        prefix = environment.get("WINEPREFIX") or os.path.join(
            environment.get("HOME") or os.path.expanduser("~"), ".wine")
        if not os.path.isdir(prefix):
            os.makedirs(prefix)
            if unprivileged:
                os.chown(prefix, 65534, 65534)
        quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                     stderr=subprocess.DEVNULL, env=environment)
        subprocess.run(user + ["wineserver", "-p"], **quiet)
        with tempfile.TemporaryDirectory() as folder:
            os.chmod(folder, 0o777)
            subprocess.run(user + self.command(unprivileged), cwd=folder,
                           preexec_fn=prepare_child(False, ()), **quiet)

    def finish(self):
        if self.unprivileged_path is not None:
            shutil.rmtree(os.path.dirname(self.unprivileged_path), ignore_errors=True)
        # The server is asked to end, and waited for: one that still ends when the next class
        # starts would leave that class no persistent server, and each run's own would end as
        # it idles, at times taking a run that had just started with it.
        for unprivileged in self.warmed_up:
            for option in ("-k", "-w"):
                subprocess.run((UNPRIVILEGED if unprivileged else []) + ["wineserver", option],
                               env=self.environment(unprivileged), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        if self.unprivileged_home is not None:
            shutil.rmtree(self.unprivileged_home, ignore_errors=True)


class Directory:
    def __init__(self, mode=None):
        self.mode = mode

    def __repr__(self):
        return "<directory>"

    def __eq__(self, other):
        return isinstance(other, Directory)


class Fifo:
    """A FIFO. With `written`, the test writes those bytes into it once the program opens it for
    reading, and closes it; with `held`, the test holds it open for writing and writes nothing,
    so that a read of it waits, until the run has ended."""

    def __init__(self, written=None, held=False):
        self.written = written
        self.held = held

    def __repr__(self):
        return "<fifo>"

    def __eq__(self, other):
        return isinstance(other, Fifo)


class FifoWriter:
    """The test's end of a FIFO laid out with bytes to write or held open."""

    def __init__(self, path, fifo):
        self.path = path
        self.held = os.open(path, os.O_RDWR) if fifo.held else None
        self.thread = None
        if fifo.written is not None:
            self.thread = threading.Thread(target=self.write, args=(fifo.written,), daemon=True)
            self.thread.start()

    def write(self, data):
        # Waits for a reader: the program, or the finish below of a run that never opened it.
        with open(self.path, "wb") as fifo:
            try:
                fifo.write(data)
            except BrokenPipeError:
                pass

    def finish(self):
        if self.held is not None:
            os.close(self.held)
        if self.thread is not None:
            # A run that never read the FIFO leaves the writer waiting for a reader.
            reader = os.open(self.path, os.O_RDONLY | os.O_NONBLOCK)
            try:
                self.thread.join(DEADLINE_SECONDS)
            finally:
                os.close(reader)


class Device:
    """A character device node, the null device's (made as root)."""

    def __repr__(self):
        return "<device>"

    def __eq__(self, other):
        return isinstance(other, Device)


class Socket:
    def __repr__(self):
        return "<socket>"

    def __eq__(self, other):
        return isinstance(other, Socket)


class Link:
    def __init__(self, target):
        self.target = target

    def __repr__(self):
        return f"<link to {self.target}>"

    def __eq__(self, other):
        return isinstance(other, Link) and other.target == self.target


class WithMode:
    """File bytes that are given a mode of their own."""

    def __init__(self, data, mode):
        self.data = data
        self.mode = mode


class Files(dict):
    """What a folder holds after a run, by name. A name the run did not leave is a failure that
    says what the run printed and how it ended, not a bare KeyError."""

    def __init__(self, files, run):
        super().__init__(files)
        self.run = run

    def __missing__(self, name):
        run = self.run
        cut_off = (" (a run under wine that ends so was cut off by its wine server's end)"
                   if run.windows and (run.status, run.stdout, run.stderr) == (0, b"", b"")
                   else "")
        raise AssertionError(f"the run left no {name} (it left {sorted(self)}): status "
                             f"{run.status}, standard output {run.stdout!r}, standard error "
                             f"{run.stderr!r}{cut_off}")


class Run:
    def __init__(self, stdout, stderr, status, files, modes, windows=False):
        self.stdout = stdout
        self.stderr = stderr
        self.status = status
        self.files = Files(files, self)
        self.modes = modes  # the permissions of each regular file
        self.windows = windows


def lay_out(folder, files):
    """Lays the files out in the folder; a name with folders in it makes them first, and a
    folder with a mode gets it once what it holds is laid out. The writers of the FIFOs that
    need one, to finish once the run has ended."""
    modes, writers = [], []
    for name, content in files.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if isinstance(content, Directory):
            os.makedirs(path, exist_ok=True)
            if content.mode is not None:
                modes.append((path, content.mode))
        elif isinstance(content, Fifo):
            os.mkfifo(path)
            if content.written is not None or content.held:
                writers.append(FifoWriter(path, content))
        elif isinstance(content, Device):
            os.mknod(path, 0o666 | stat.S_IFCHR, os.makedev(1, 3))
        elif isinstance(content, Socket):
            with socket.socket(socket.AF_UNIX) as bound:
                bound.bind(path)
        elif isinstance(content, Link):
            os.symlink(content.target, path)
        elif isinstance(content, WithMode):
            with open(path, "wb") as out:
                out.write(content.data)
            os.chmod(path, content.mode)
        else:
            with open(path, "wb") as out:
                out.write(content)
    for path, mode in modes:
        os.chmod(path, mode)
    return writers


def take_stock(folder):
    """What the folder holds, and the permissions of its regular files."""
    files, modes = {}, {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        mode = os.lstat(path).st_mode
        if stat.S_ISLNK(mode):
            files[name] = Link(os.readlink(path))
        elif stat.S_ISDIR(mode):
            files[name] = Directory()
        elif stat.S_ISFIFO(mode):
            files[name] = Fifo()
        elif stat.S_ISCHR(mode):
            files[name] = Device()
        elif stat.S_ISSOCK(mode):
            files[name] = Socket()
        else:
            with open(path, "rb") as data:
                files[name] = data.read()
            modes[name] = stat.S_IMODE(mode)
    return files, modes


def prepare_child(ignore_interrupt, closed, terminal=False, limits=()):
    def prepare():
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
        for limit, value in limits:
            resource.setrlimit(limit, (value, value))
        if terminal:
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)
        if ignore_interrupt:
            signal.signal(signal.SIGINT, signal.SIG_IGN)
        for descriptor in closed:
            os.close(descriptor)
    return prepare


def left_behind(files, changes=None):
    """What the folder should hold after a run: the files laid out, changed as given."""
    result = {name: content.data if isinstance(content, WithMode) else content
              for name, content in files.items()}
    result.update(changes or {})
    return result


# What typing on a terminal sends: Ctrl+C and Ctrl+\\; a hang-up is the terminal closed.
TYPED = {signal.SIGINT: b"\x03", signal.SIGQUIT: b"\x1c"}

# A program that has not got where a signal waits for, or not ended, by then is stuck.
DEADLINE_SECONDS = 120


class Opened:
    """A signal's moment: once the program holds the named file of its folder open (a link's
    target, when the name is a link). The program opens its files only once its handlers are
    in place, and its banner shows no earlier: standard output, a pipe here, is written out
    only when the run ends."""

    def __init__(self, name):
        self.name = name

    def __repr__(self):
        return f"{self.name} open"

    def reached(self, pid, path, windows):
        return descriptors_of(pid, path) != []


class Blocked(Opened):
    """A signal's moment: once the program waits in a system call on the named file, with no
    signal pending, so that the signal finds it there and a second one comes after the first
    was taken. Under wine, whose threads wait on its server, once it holds the file open."""

    def __repr__(self):
        return f"blocked on {self.name}"

    def reached(self, pid, path, windows):
        descriptors = descriptors_of(pid, path)
        if windows or descriptors == []:
            return descriptors != []
        try:
            with open(f"/proc/{pid}/syscall") as call:
                fields = call.read().split()
            with open(f"/proc/{pid}/status") as status:
                pending = [line.split()[1] for line in status
                           if line.startswith(("SigPnd:", "ShdPnd:"))]
        except OSError:
            return False
        in_call = len(fields) > 1 and fields[0] not in ("running", "-1")
        return (in_call and int(fields[1], 16) in descriptors and
                all(int(mask, 16) == 0 for mask in pending))


class Paused:
    """A signal's moment on Linux: just before the program's write that would take what it has
    written to the named file past `at` bytes, where the library of TARNAVELO_PAUSE_ON_WRITE,
    preloaded, holds it until the signal has been handled. A file that never gets past `at`
    bytes lets the run go to its end, and the signal is not sent."""

    def __init__(self, name, at):
        self.name = name
        self.at = at

    def __repr__(self):
        return f"before the write past byte {self.at} of {self.name}"

    def environment(self, notice):
        sanitizer = os.environ.get("ASAN_OPTIONS", "")
        return {"LD_PRELOAD": os.environ["TARNAVELO_PAUSE_ON_WRITE"],
                "TARNAVELO_PAUSE_NAME": self.name, "TARNAVELO_PAUSE_AT": str(self.at),
                "TARNAVELO_PAUSE_FD": str(notice),
                # The sanitizers' runtime need not come first when a library is preloaded.
                "ASAN_OPTIONS": ":".join(filter(None, [sanitizer, "verify_asan_link_order=0"]))}


def descriptors_of(pid, path):
    """The process's descriptors open on the file at the path."""
    found = []
    try:
        for descriptor in os.listdir(f"/proc/{pid}/fd"):
            try:
                if os.readlink(f"/proc/{pid}/fd/{descriptor}") == path:
                    found.append(int(descriptor))
            except OSError:
                pass
    except OSError:
        pass
    return found


class Output:
    """A pipe from the program read to its end on a thread of its own, so that neither the
    program, writing, nor the test, waiting for a signal's moment, waits for the other."""

    def __init__(self, pipe):
        self.data = b""
        self.thread = threading.Thread(target=self.read, args=(pipe,), daemon=True)
        self.thread.start()

    def read(self, pipe):
        with pipe:
            self.data = pipe.read()

    def finish(self):
        self.thread.join(DEADLINE_SECONDS)
        if self.thread.is_alive():
            raise AssertionError("a stream of the program was never closed")
        return self.data


READER_GONE = "a pipe whose reader is gone"


def run(program, files, unprivileged=False, signals=(), ignore_interrupt=False, closed=(),
        arguments=(), typed=None, limits=(), environment=None, standard_output=None):
    """Runs the program with the arguments in a fresh folder holding the files, and takes stock
    of the folder after.
    Each of `signals` is a signal and its moment: Opened, Blocked or Paused (at most one, on
    Linux), and it is sent once the program has got there; if the run ends first, it and those
    after it are not. With `typed`, the program runs on a terminal of its own, and an interrupt
    or quit is typed on it and a hang-up is the terminal closed, as a user does; under wine
    that is the only way an interrupt reaches a Windows program, and so the default there. The
    standard streams named in `closed` are closed before it starts; `limits` are resource
    limits (resource.RLIMIT_FSIZE and a value) set on it, `environment` variables added to its
    own; `standard_output` a file that takes its standard output (as /dev/full) instead of a
    pipe, or READER_GONE, a pipe whose reader has closed its end (as `| head` that has ended)."""
    program.warm_up(unprivileged)
    folder = tempfile.mkdtemp(prefix="tarnavelo-")
    if typed is None:
        typed = program.windows and bool(signals)
    console, terminal = pty.openpty() if typed else (None, None)
    paused = [when for _, when in signals if isinstance(when, Paused)]
    notice, noticed = os.pipe() if paused else (None, None)
    writers = []
    if standard_output == READER_GONE:
        reader, writer = os.pipe()
        os.close(reader)
        sink = os.fdopen(writer, "wb")
    else:
        sink = open(standard_output, "wb") if standard_output else None
    try:
        os.chmod(folder, 0o777)
        writers = lay_out(folder, files)
        command = (UNPRIVILEGED if unprivileged else []) + program.command(unprivileged)
        command += list(arguments)
        variables = program.environment(unprivileged)
        added = dict(environment or {}, **(paused[0].environment(noticed) if paused else {}))
        if added:
            variables = dict(variables or os.environ, **added)
        process = subprocess.Popen(command, cwd=folder, env=variables,
                                   stdin=terminal if terminal else subprocess.DEVNULL,
                                   stdout=sink or subprocess.PIPE, stderr=subprocess.PIPE,
                                   start_new_session=terminal is not None,
                                   pass_fds=[noticed] if paused else [],
                                   preexec_fn=prepare_child(ignore_interrupt, closed,
                                                            terminal is not None, limits))
        if paused:
            # The program's end closes the last writing end of the notice.
            os.close(noticed)
            noticed = None
        stdout = Output(process.stdout) if sink is None else None
        stderr = Output(process.stderr)
        try:
            for sent, when in signals:
                if not wait_for(process, when, folder, notice, program.windows):
                    break
                if console is not None and sent in TYPED:
                    os.write(console, TYPED[sent])
                elif console is not None and sent == signal.SIGHUP:
                    os.close(console)
                    console = None
                else:
                    process.send_signal(sent)
            process.wait(DEADLINE_SECONDS)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the run did not end in {DEADLINE_SECONDS} seconds")
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
        return Run(stdout.finish() if stdout else b"", stderr.finish(), process.returncode,
                   *take_stock(folder), program.windows)
    finally:
        for writer in writers:
            writer.finish()
        if sink is not None:
            sink.close()
        for end in (console, terminal, notice, noticed):
            if end is not None:
                os.close(end)
        shutil.rmtree(folder, ignore_errors=True)


class Started:
    """A run of the program in a folder that the test laid out, going on beside the test. With
    `held` (Linux only), a file's name and a byte, the library of TARNAVELO_PAUSE_ON_WRITE,
    preloaded, holds the run just before its write that would take what it has written to that
    file past the byte, until the test lets it go on: meanwhile the test may start another."""

    def __init__(self, program, folder, held=None):
        self.folder = folder
        self.notice = self.resume = None
        variables, passed = program.environment(), []
        if held is not None:
            self.notice, noticed = os.pipe()
            resumed, self.resume = os.pipe()
            passed = [noticed, resumed]
            variables = dict(variables or os.environ, **Paused(*held).environment(noticed),
                             TARNAVELO_PAUSE_RESUME_FD=str(resumed))
        try:
            self.process = subprocess.Popen(program.command(), cwd=folder, env=variables,
                                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                            stderr=subprocess.PIPE, pass_fds=passed,
                                            preexec_fn=prepare_child(False, ()))
        finally:
            for end in passed:
                os.close(end)
        self.stdout, self.stderr = Output(self.process.stdout), Output(self.process.stderr)

    def held(self):
        """Waits until the run is held: true, or false when it ended without getting there."""
        ready, _, _ = select.select([self.notice], [], [], DEADLINE_SECONDS)
        if not ready:
            raise AssertionError("the run was never held")
        return os.read(self.notice, 1) != b""

    def let_go(self):
        os.close(self.resume)
        self.resume = None

    def waits_for_lock(self, path, windows=False):
        """Waits until the run waits for another process's lock on the file at the path, as
        /proc/locks shows it: true, or false when the run ended first. Under wine, whose server
        opens the files of its programs and waits for their locks itself, once a process other
        than the test holds the file open."""
        inode = os.stat(path).st_ino
        deadline = time.monotonic() + DEADLINE_SECONDS
        while self.process.poll() is None:
            if windows:
                if any(int(pid) != os.getpid() and descriptors_of(pid, path) != []
                       for pid in os.listdir("/proc") if pid.isdigit()):
                    return True
            else:
                with open("/proc/locks") as locks:
                    for line in locks:
                        # "1: -> POSIX  ADVISORY  WRITE PID MAJOR:MINOR:INODE START END"
                        fields = line.split()
                        if (len(fields) > 6 and fields[1] == "->" and
                                fields[5] == str(self.process.pid) and
                                fields[6].split(":")[-1] == str(inode)):
                            return True
            if time.monotonic() > deadline:
                raise AssertionError("the run never waited for the file's lock")
            time.sleep(0.005)
        return False

    def finish(self):
        """Waits for the run's end: its Run, with what its folder holds then."""
        try:
            self.process.wait(DEADLINE_SECONDS)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the run did not end in {DEADLINE_SECONDS} seconds")
        finally:
            self.stop()
        return Run(self.stdout.finish(), self.stderr.finish(), self.process.returncode,
                   *take_stock(self.folder))

    def stop(self):
        """Ends the run, if it has not ended, and lets go of its pipes."""
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        for end in (self.notice, self.resume):
            if end is not None:
                os.close(end)
        self.notice = self.resume = None


def wait_for(process, when, folder, notice, windows):
    """Waits until the program has got to the signal's moment: true, or false when the run
    ended first."""
    stuck = AssertionError(f"the program never got to a signal's moment: {when!r}")
    if isinstance(when, Paused):
        ready, _, _ = select.select([notice], [], [], DEADLINE_SECONDS)
        if not ready:
            raise stuck
        return os.read(notice, 1) != b""
    path = os.path.realpath(os.path.join(folder, when.name))
    deadline = time.monotonic() + DEADLINE_SECONDS
    while process.poll() is None:
        if when.reached(process.pid, path, windows):
            return True
        if time.monotonic() > deadline:
            raise stuck
        time.sleep(0.005)
    return False


def peak_memory(measure, program, files, arguments=()):
    """The peak resident memory in KiB of a run in a fresh folder holding the files."""
    folder = tempfile.mkdtemp(prefix="tarnavelo-")
    try:
        lay_out(folder, files)
        command = [os.path.abspath(measure)] + program.command() + list(arguments)
        result = subprocess.run(command, cwd=folder,
                                capture_output=True, text=True, preexec_fn=prepare_child(False, ()))
        return int(result.stdout.split()[1])
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def classes_to_run(module):
    """The test classes of an end-to-end script that have a test to run here, in their order."""
    loader = unittest.TestLoader()
    for name, member in vars(module).items():
        if not (isinstance(member, type) and issubclass(member, unittest.TestCase) and
                member.__module__ == module.__name__) or getattr(member, "__unittest_skip__", False):
            continue
        tests = [getattr(member, test) for test in loader.getTestCaseNames(member)]
        if any(not getattr(test, "__unittest_skip__", False) for test in tests):
            yield name


if __name__ == "__main__":
    # harness.py --list-classes SCRIPT [--windows]: the classes, a line each, that the build
    # makes a test each of, so that they run side by side.
    if sys.argv[1:2] != ["--list-classes"] or len(sys.argv) < 3:
        sys.exit("usage: harness.py --list-classes SCRIPT [--windows]")
    script = importlib.import_module(os.path.splitext(os.path.basename(sys.argv[2]))[0])
    print("\n".join(classes_to_run(script)))
