#!/usr/bin/env python3
"""Types command lines into bash, zsh and fish as a user does, through a
pseudo-terminal: the start of a line, Tab, then Enter, and checks the command
that the shell then runs (its arguments, as a stand-in tarvolin records them
before it runs the real one) and its exit status. A completion must only ever
lead to a command that tarvolin accepts, or leave the line as typed, and the
shell must print no error of its own on the way.

Usage: type-completions.py TARVOLIN BASH_COMPLETION ZSH_COMPLETION_DIR FISH_COMPLETION"""
import os
import pty
import re
import select
import shutil
import sys
import tempfile
import time

# What is typed ("\t" is Tab; Enter follows), the arguments the shell runs
# tarvolin with, and its status. {dir} is a folder that holds Tarvolin.CFG.
CASES = [
    ("tarvolin -l 12 --require up\t", ["-l", "12", "--require", "upper"], 0),
    ("tarvolin --require upper,d\t", ["--require", "upper,digit"], 0),
    ("tarvolin --require=digit=2,s\t", ["--require=digit=2,symbol"], 0),
    ("tarvolin --require lower,upper,digit,sy\t", ["--require", "lower,upper,digit,symbol"], 0),
    # A class already given is not offered again: the line stays as typed.
    ("tarvolin --require upper,u\t", ["--require", "upper,u"], 2),
    ("tarvolin -s r\t", ["-s", "required"], 0),
    ("tarvolin -c bo\t", ["-c", "both"], 0),
    ("tarvolin --case=lo\t", ["--case=lower"], 0),
    ("tarvolin -Bc l\t", ["-Bc", "lower"], 0),
    ("tarvolin --settings {dir}/Tarv\t", ["--settings", "{dir}/Tarvolin.CFG"], 0),
    ("tarvolin -n 2 --no-a\t", ["-n", "2", "--no-ambiguous"], 0),
    ("tarvolin -x 0 --entr\t", ["-x", "0", "--entropy"], 0),
    ("tarvolin --wordlist j\t", ["--wordlist", "ja"], 0),
    ("tarvolin --wordlist=eff-s\t", ["--wordlist=eff-short"], 0),
    # Nothing after "=" and several words fit: Tab adds nothing (bash once
    # inserted a second "="), and the missing value is refused.
    ("tarvolin --case=\t", ["--case="], 2),
    ("tarvolin --symbols=\t", ["--symbols="], 2),
    ("tarvolin --require=\t", ["--require="], 2),
    ("tarvolin --word-case=\t", ["--word-case="], 2),
    ("tarvolin --wordlist=\t", ["--wordlist="], 2),
]

# What a shell prints when a completion function fails: zsh's
# "_alternative:7: bad option: -J", bash's and fish's own diagnostics.
SHELL_ERROR = re.compile(r"^\S+:\d+: |^(?:bash|zsh|fish): |bad option|command not found|Unknown command", re.M)

TIMEOUT = 30  # seconds for one line, for a loaded machine


class Shell:
    def __init__(self, argv, env, setup, cwd):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(cwd)
            os.execvpe(argv[0], argv, env)
        self.write(setup)

    def write(self, text):
        os.write(self.fd, text.encode())

    def drain(self, seconds):
        """Reads what the shell prints, so that it never blocks on the
        terminal, and returns it."""
        out = b""
        end = time.monotonic() + seconds
        while (left := end - time.monotonic()) > 0:
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                try:
                    out += os.read(self.fd, 65536)
                except OSError:
                    break
        return out.decode(errors="replace")

    def close(self):
        try:
            os.kill(self.pid, 9)
            os.waitpid(self.pid, 0)
        except OSError:
            pass
        os.close(self.fd)


def main(tarvolin, bash_completion, zsh_dir, fish_completion):
    work = tempfile.mkdtemp()
    try:
        return run(work, tarvolin, bash_completion, zsh_dir, fish_completion)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def run(work, tarvolin, bash_completion, zsh_dir, fish_completion):
    bin_dir, cfg_dir = os.path.join(work, "bin"), os.path.join(work, "cfg")
    os.mkdir(bin_dir)
    os.mkdir(cfg_dir)
    with open(os.path.join(cfg_dir, "Tarvolin.CFG"), "wb") as f:
        f.write(bytes([0, 8, 2, 0]))
    record = os.path.join(work, "record")
    # The stand-in: the arguments, then the real program's status, each
    # file written whole before it appears.
    stand_in = os.path.join(bin_dir, "tarvolin")
    with open(stand_in, "w") as f:
        f.write(f"""#!/bin/bash
printf '%s\\n' "$@" >'{record}.args.partial' && mv '{record}.args.partial' '{record}.args'
'{tarvolin}' "$@" >/dev/null 2>'{record}.err'
echo $? >'{record}.status.partial' && mv '{record}.status.partial' '{record}.status'
""")
    os.chmod(stand_in, 0o755)
    env = {"PATH": bin_dir + ":" + os.environ["PATH"], "HOME": work, "TERM": "dumb", "LC_ALL": "C.UTF-8"}
    shells = {
        "bash": (["bash", "--norc", "--noprofile", "-i"],
                 f"bind 'set bell-style none'; source '{bash_completion}'\n"),
        "zsh": (["zsh", "-f", "-i"],
                f"fpath=('{zsh_dir}' $fpath); autoload -Uz compinit; compinit -u -d '{work}/zcompdump'\n"),
        "fish": (["fish", "--no-config", "-i"], f"source '{fish_completion}'\n"),
    }
    failures = 0
    for name, (argv, setup) in shells.items():
        # In the folder of Tarvolin.CFG alone, so that the files a value may
        # name are known.
        shell = Shell(argv, env, setup, cfg_dir)
        shell.drain(0.5)
        try:
            for typed, expected_args, expected_status in CASES:
                typed = typed.format(dir=cfg_dir)
                expected_args = [a.format(dir=cfg_dir) for a in expected_args]
                for suffix in ("args", "status", "err"):
                    if os.path.exists(f"{record}.{suffix}"):
                        os.remove(f"{record}.{suffix}")
                # ^U first: nothing left on the line from before.
                shell.write("\x15" + typed + "\r")
                end = time.monotonic() + TIMEOUT
                printed = ""
                while not os.path.exists(f"{record}.status") and time.monotonic() < end:
                    printed += shell.drain(0.05)
                if error := SHELL_ERROR.search(printed):
                    line = printed[printed.rfind("\n", 0, error.start()) + 1:].split("\n", 1)[0].strip()
                    print(f"FAIL: {name}: {typed!r} made the shell print an error: {line!r}", file=sys.stderr)
                    failures += 1
                if not os.path.exists(f"{record}.status"):
                    print(f"FAIL: {name}: {typed!r} ran no tarvolin within {TIMEOUT} s", file=sys.stderr)
                    failures += 1
                    continue
                with open(f"{record}.args") as f:
                    args = f.read().splitlines()
                with open(f"{record}.status") as f:
                    status = int(f.read())
                with open(f"{record}.err") as f:
                    err = f.read().strip()
                if args != expected_args or status != expected_status:
                    print(f"FAIL: {name}: {typed!r} ran tarvolin {args} with status {status} ({err}), "
                          f"expected {expected_args} with status {expected_status}", file=sys.stderr)
                    failures += 1
        finally:
            shell.close()
    print(f"{len(CASES)} typed lines in each of bash, zsh and fish, {failures} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
