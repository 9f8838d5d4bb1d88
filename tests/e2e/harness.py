"""Runs the built program in a fresh folder and takes stock of everything it leaves there."""
import fcntl
import os
import pty
import resource
import shutil
import signal
import socket
import stat
import subprocess
import tempfile
import termios
import time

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

    def warm_up(self):
        """Wine makes its prefix at its first start; that start is no test's. A wine server that
        stays up between runs spares each run its start. The server and the services it starts
        keep the streams they were given, so these are the null device, not a test's pipes.
        The unprivileged user gets a prefix and a server of its own."""
        if not self.windows:
            return
        self.unprivileged_home = tempfile.mkdtemp(prefix="tarnavelo-wine-")
        os.chown(self.unprivileged_home, 65534, 65534)
        for unprivileged in (False, True):
            user = UNPRIVILEGED if unprivileged else []
            quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL, env=self.environment(unprivileged))
            subprocess.run(user + ["wineserver", "-p"], **quiet)
            with tempfile.TemporaryDirectory() as folder:
                os.chmod(folder, 0o777)
                subprocess.run(user + self.command(unprivileged), cwd=folder,
                               preexec_fn=prepare_child(False, ()), **quiet)

    def finish(self):
        if self.unprivileged_path is not None:
            shutil.rmtree(os.path.dirname(self.unprivileged_path), ignore_errors=True)
        if not self.windows:
            return
        for unprivileged in (False, True):
            subprocess.run((UNPRIVILEGED if unprivileged else []) + ["wineserver", "-k"],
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
    def __repr__(self):
        return "<fifo>"

    def __eq__(self, other):
        return isinstance(other, Fifo)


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


class Run:
    def __init__(self, stdout, stderr, status, files, modes):
        self.stdout = stdout
        self.stderr = stderr
        self.status = status
        self.files = files
        self.modes = modes  # the permissions of each regular file


def lay_out(folder, files):
    """Lays the files out in the folder; a name with folders in it makes them first, and a
    folder with a mode gets it once what it holds is laid out."""
    modes = []
    for name, content in files.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if isinstance(content, Directory):
            os.makedirs(path, exist_ok=True)
            if content.mode is not None:
                modes.append((path, content.mode))
        elif isinstance(content, Fifo):
            os.mkfifo(path)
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


def run(program, files, unprivileged=False, signals=(), ignore_interrupt=False, closed=(),
        arguments=(), typed=None, limits=(), environment=None):
    """Runs the program with the arguments in a fresh folder holding the files, and takes stock
    of the folder after.
    Each of `signals` is a signal and when to send it: once the program sleeps with the file of
    that name open, or after that many seconds. With `typed`, the program runs on a terminal of
    its own, and an interrupt or quit is typed on it and a hang-up is the terminal closed, as a
    user does; under wine that is the only way an interrupt reaches a Windows program, and so
    the default there. The standard streams named in `closed` are closed before it starts;
    `limits` are resource limits (resource.RLIMIT_FSIZE and a value) set on it, `environment`
    variables added to its own."""
    folder = tempfile.mkdtemp(prefix="tarnavelo-")
    if typed is None:
        typed = program.windows and bool(signals)
    console, terminal = pty.openpty() if typed else (None, None)
    try:
        os.chmod(folder, 0o777)
        lay_out(folder, files)
        command = (UNPRIVILEGED if unprivileged else []) + program.command(unprivileged)
        command += list(arguments)
        variables = program.environment(unprivileged)
        if environment:
            variables = dict(variables or os.environ, **environment)
        process = subprocess.Popen(command, cwd=folder, env=variables,
                                   stdin=terminal if terminal else subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   start_new_session=terminal is not None,
                                   preexec_fn=prepare_child(ignore_interrupt, closed,
                                                            terminal is not None, limits))
        for sent, when in signals:
            if isinstance(when, str):
                wait_until_asleep_with(process.pid, when)
            else:
                time.sleep(when)
            if process.poll() is not None:
                break
            if console is not None and sent in TYPED:
                os.write(console, TYPED[sent])
            elif console is not None and sent == signal.SIGHUP:
                os.close(console)
                console = None
            else:
                process.send_signal(sent)
        stdout, stderr = process.communicate(timeout=120)
        return Run(stdout, stderr, process.returncode, *take_stock(folder))
    finally:
        for end in (console, terminal):
            if end is not None:
                os.close(end)
        shutil.rmtree(folder, ignore_errors=True)


def wait_until_asleep_with(pid, name, seconds=20):
    """Waits until the process sleeps with the named file open: blocked on a pipe."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            targets = [os.readlink(f"/proc/{pid}/fd/{fd}") for fd in os.listdir(f"/proc/{pid}/fd")]
            with open(f"/proc/{pid}/stat") as status:
                state = status.read().rsplit(")", 1)[1].split()[0]
        except OSError:
            targets, state = [], ""
        if state == "S" and any(t.endswith("/" + name) for t in targets):
            time.sleep(0.05)
            return
        time.sleep(0.02)
    raise AssertionError(f"the program never waited on {name}")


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
