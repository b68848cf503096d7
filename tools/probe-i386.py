#!/usr/bin/env python3
"""Tells whether this machine runs 32-bit x86 Linux programs, by running one.

The i686 build is tested under Debian's 32-bit Wine, whose loader is an i386
ELF. A kernel config that claims IA32 emulation proves nothing (it can be off
at boot, or the machine a sandbox without it), so this writes a minimal static
i386 ELF that exits with a known status and executes it.

Exit status and output:
  0  it ran and exited with the known status; prints what was seen
  1  this machine does not run it; prints the reason on one line
  2  the probe itself failed (no reason to skip anything); message on stderr
"""
import errno
import os
import signal
import struct
import subprocess
import sys
import tempfile

EXIT_STATUS = 42  # what the probe program returns, so a run proves our code ran
LOAD_ADDRESS = 0x08048000

# sys_exit(EXIT_STATUS) through the i386 system-call gate:
#   mov eax, 1; mov ebx, EXIT_STATUS; int 0x80
CODE = b"\xb8\x01\x00\x00\x00" + b"\xbb" + struct.pack("<I", EXIT_STATUS) + b"\xcd\x80"


def i386_elf():
    """An ELF32 executable: header, one loadable segment, the code."""
    header_size, segment_size = 52, 32
    size = header_size + segment_size + len(CODE)
    ident = b"\x7fELF" + bytes([1, 1, 1]) + bytes(9)  # 32-bit, little-endian, version 1
    header = struct.pack(
        "<16sHHIIIIIHHHHHH",
        ident,
        2,  # ET_EXEC
        3,  # EM_386
        1,  # EV_CURRENT
        LOAD_ADDRESS + header_size + segment_size,  # entry: the code
        header_size,  # program headers follow the ELF header
        0,  # no section headers
        0,
        header_size,
        segment_size,
        1,
        0,
        0,
        0,
    )
    segment = struct.pack(
        "<IIIIIIII",
        1,  # PT_LOAD: the whole file, read and execute
        0,
        LOAD_ADDRESS,
        LOAD_ADDRESS,
        size,
        size,
        5,  # PF_R | PF_X
        0x1000,
    )
    return header + segment + CODE


def probe(directory):
    path = os.path.join(directory, "probe-i386")
    with open(path, "wb") as f:
        f.write(i386_elf())
    os.chmod(path, 0o700)
    try:
        run = subprocess.run([path], stdin=subprocess.DEVNULL, capture_output=True, timeout=30)
    except OSError as e:
        if e.errno == errno.ENOEXEC:
            return 1, "exec of an i386 ELF failed: " + os.strerror(e.errno)
        # Anything else (a noexec folder, say) says nothing about the kernel.
        raise
    if run.returncode < 0:
        name = signal.Signals(-run.returncode).name
        return 1, "an i386 ELF was started but killed by " + name
    if run.returncode != EXIT_STATUS:
        raise RuntimeError(
            "the i386 ELF exited with %d instead of %d" % (run.returncode, EXIT_STATUS)
        )
    return 0, "an i386 ELF ran and exited with %d" % EXIT_STATUS


def main():
    # Under the project's build folder: programs are run from there anyway,
    # while /tmp may be mounted noexec.
    build = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build")
    try:
        os.makedirs(build, exist_ok=True)
        with tempfile.TemporaryDirectory(dir=build, prefix="probe-i386.") as directory:
            status, what = probe(directory)
    except (OSError, RuntimeError, subprocess.TimeoutExpired) as e:
        print("probe-i386: cannot tell whether 32-bit programs run: %s" % e, file=sys.stderr)
        return 2
    print(what)
    return status


if __name__ == "__main__":
    sys.exit(main())
