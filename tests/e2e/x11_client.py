# A minimal X11 protocol client over the local socket, Python standard library only: the few
# requests the end-to-end harness needs (properties, tree, geometry, a probe window) and a
# recorder of the moves of top-level windows.
#
# The command-line tools (xprop, xwininfo) would do for single reads, but a shake moves the
# window every 40 ms; polling with a new process per sample misses positions on a loaded
# machine, whereas ConfigureNotify events on the root window report every single move.

import os
import socket
import struct
import threading
import time

ANY_PROPERTY_TYPE = 0
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
CW_EVENT_MASK = 0x800
CW_OVERRIDE_REDIRECT = 0x200

REPARENT_NOTIFY = 21
CONFIGURE_NOTIFY = 22

MAP_STATE_VIEWABLE = 2


class XError(Exception):
    """An error reply of the server, e.g. BadWindow (3) for a window that is gone."""

    def __init__(self, code, major, bad_value):
        super().__init__(f"X error {code} on request {major} (value 0x{bad_value:x})")
        self.code = code
        self.major = major
        self.bad_value = bad_value


def _pad(length):
    return (4 - length % 4) % 4


def _socket_path(display):
    # ":N" or ":N.S" on this machine; the harness only talks to local servers.
    if not display.startswith(":"):
        raise ValueError(f"only local displays are supported, got {display!r}")
    number = display[1:].split(".")[0]
    return f"/tmp/.X11-unix/X{number}"


def _cookie(path, display):
    """(name, data) of the Xauthority file's entry for the display's number, or of its first
    entry; each entry is a family and four length-prefixed fields (address, number, name, data)."""
    number = display[1:].split(".")[0].encode()
    with open(path, "rb") as handle:
        raw = handle.read()
    entries = []
    offset = 0
    while offset + 2 <= len(raw):
        offset += 2  # the family
        fields = []
        for _ in range(4):
            (length,) = struct.unpack_from(">H", raw, offset)
            fields.append(raw[offset + 2 : offset + 2 + length])
            offset += 2 + length
        entries.append(fields)
    for _, entry_number, name, data in entries:
        if entry_number in (number, b""):
            return name, data
    if entries:
        return entries[0][2], entries[0][3]
    return b"", b""


class Connection:
    """One client connection. Requests are synchronous; events that arrive while waiting for a
    reply are handed to on_event (or dropped)."""

    def __init__(self, display, timeout=20.0, authority=None):
        """authority: an Xauthority file whose cookie the server wants (a compositor's Xwayland
        does); without one the connection asks for no authorisation."""
        self._sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._sock.settimeout(timeout)
        self._sock.connect(_socket_path(display))
        self._sequence = 0
        self._next_id = 0
        self._atoms = {}
        self.on_event = None
        self._setup(_cookie(authority, display) if authority else (b"", b""))

    def close(self):
        try:
            self._sock.close()
        except OSError:
            pass

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # -- wire -------------------------------------------------------------------------------

    def _read_exact(self, count):
        chunks = []
        while count > 0:
            chunk = self._sock.recv(count)
            if not chunk:
                raise ConnectionError("X server closed the connection")
            chunks.append(chunk)
            count -= len(chunk)
        return b"".join(chunks)

    def _setup(self, authorisation):
        # Little-endian, protocol 11.0; the harness's own Xvfb accepts local clients without a
        # cookie.
        name, data = authorisation
        self._sock.sendall(struct.pack("<BxHHHHxx", 0x6C, 11, 0, len(name), len(data))
                           + name + b"\0" * _pad(len(name)) + data + b"\0" * _pad(len(data)))
        head = self._read_exact(8)
        status, _, _, _, extra_words = struct.unpack("<BBHHH", head)
        body = self._read_exact(extra_words * 4)
        if status != 1:
            reason = body[: head[1]].decode("latin-1", "replace")
            raise ConnectionError(f"X connection refused: {reason}")
        (_, self._id_base, self._id_mask, _, vendor_length, _, _, format_count) = struct.unpack_from(
            "<IIIIHHBB", body, 0
        )
        screen_offset = 32 + vendor_length + _pad(vendor_length) + 8 * format_count
        (self.root,) = struct.unpack_from("<I", body, screen_offset)
        self.screen_width, self.screen_height = struct.unpack_from("<HH", body, screen_offset + 20)

    def new_id(self):
        self._next_id += 1
        return self._id_base | (self._next_id & self._id_mask)

    def _send(self, opcode, data_byte, body):
        length = 1 + (len(body) + _pad(len(body))) // 4
        self._sock.sendall(struct.pack("<BBH", opcode, data_byte, length) + body + b"\0" * _pad(len(body)))
        self._sequence = (self._sequence + 1) & 0xFFFF
        return self._sequence

    def _read_message(self):
        packet = self._read_exact(32)
        if packet[0] == 1:
            (extra_words,) = struct.unpack_from("<I", packet, 4)
            if extra_words:
                packet += self._read_exact(extra_words * 4)
        return packet

    def _reply(self, sequence):
        while True:
            packet = self._read_message()
            kind = packet[0]
            packet_sequence = struct.unpack_from("<H", packet, 2)[0]
            if kind == 1 and packet_sequence == sequence:
                return packet
            if kind == 0:
                if packet_sequence == sequence:
                    code = packet[1]
                    (bad_value,) = struct.unpack_from("<I", packet, 4)
                    (major,) = struct.unpack_from("<B", packet, 10)
                    raise XError(code, major, bad_value)
                continue  # an error of an earlier request without reply: nothing waits on it
            if kind != 1 and self.on_event is not None:
                self.on_event(packet)

    def sync(self):
        """Round trip (GetInputFocus): every earlier request has been carried out."""
        self._reply(self._send(43, 0, b""))

    # -- requests ---------------------------------------------------------------------------

    def atom(self, name):
        if name not in self._atoms:
            raw = name.encode()
            packet = self._reply(self._send(16, 0, struct.pack("<Hxx", len(raw)) + raw))
            self._atoms[name] = struct.unpack_from("<I", packet, 8)[0]
        return self._atoms[name]

    def get_property(self, window, name, type_atom=ANY_PROPERTY_TYPE):
        """The property's raw bytes and format (8, 16, 32), or None when it is not set."""
        body = struct.pack("<IIIII", window, self.atom(name), type_atom, 0, 1 << 24)
        packet = self._reply(self._send(20, 0, body))
        fmt = packet[1]
        if fmt == 0:
            return None
        (value_units,) = struct.unpack_from("<I", packet, 16)
        return packet[32 : 32 + value_units * (fmt // 8)], fmt

    def get_cardinals(self, window, name):
        """A 32-bit property (CARDINAL, WINDOW, ATOM) as a list of integers, or None."""
        result = self.get_property(window, name)
        if result is None or result[1] != 32:
            return None
        data = result[0]
        return list(struct.unpack(f"<{len(data) // 4}I", data))

    def get_text(self, window, name):
        """A text property (UTF8_STRING or STRING) decoded, or None."""
        result = self.get_property(window, name)
        if result is None:
            return None
        return result[0].decode("utf-8", "replace")

    def get_image_rgb(self, window, x, y, width, height):
        """The pixels of a rectangle of the window as RGB bytes, row by row. Takes a 24-bit
        TrueColor screen stored at 32 bits per pixel, least significant byte first (blue), as
        the harness's Xvfb has on this machine."""
        body = struct.pack("<IhhHHI", window, x, y, width, height, 0xFFFFFFFF)
        packet = self._reply(self._send(73, 2, body))  # GetImage, ZPixmap
        depth = packet[1]
        data = packet[32 : 32 + width * height * 4]
        if depth != 24 or len(data) != width * height * 4:
            raise XError(0, 73, depth)
        rgb = bytearray(width * height * 3)
        rgb[0::3] = data[2::4]
        rgb[1::3] = data[1::4]
        rgb[2::3] = data[0::4]
        return bytes(rgb)

    def query_tree(self, window):
        """(parent, children) of the window."""
        packet = self._reply(self._send(15, 0, struct.pack("<I", window)))
        (parent,) = struct.unpack_from("<I", packet, 12)
        (count,) = struct.unpack_from("<H", packet, 16)
        children = list(struct.unpack_from(f"<{count}I", packet, 32))
        return parent, children

    def get_geometry(self, window):
        """(x, y, width, height, border width) relative to the parent."""
        packet = self._reply(self._send(14, 0, struct.pack("<I", window)))
        return struct.unpack_from("<hhHHH", packet, 12)

    def translate(self, window, x=0, y=0, to=None):
        """Coordinates of (x, y) in window, expressed in `to` (the root by default)."""
        to = self.root if to is None else to
        packet = self._reply(self._send(40, 0, struct.pack("<IIhh", window, to, x, y)))
        return struct.unpack_from("<hh", packet, 12)

    def map_state(self, window):
        packet = self._reply(self._send(3, 0, struct.pack("<I", window)))
        return packet[26]

    def create_window(self, x, y, width, height):
        window = self.new_id()
        body = struct.pack("<IIhhHHHHI", window, self.root, x, y, width, height, 0, 1, 0)
        self._send(1, 0, body + struct.pack("<I", 0))  # depth copied from the parent, no values
        return window

    def map_window(self, window):
        self._send(8, 0, struct.pack("<I", window))

    def destroy_window(self, window):
        self._send(4, 0, struct.pack("<I", window))

    def select_input(self, window, mask):
        self._send(2, 0, struct.pack("<III", window, CW_EVENT_MASK, mask))

    def top_level_of(self, window):
        """The child of the root that holds window: the window manager's frame once it is
        managed, the window itself before that."""
        while True:
            parent, _ = self.query_tree(window)
            if parent == self.root or parent == 0:
                return window
            window = parent


class MoveRecorder:
    """Records every position change of the root's children (the window manager's frames) from
    ConfigureNotify events, on a connection of its own read by a background thread."""

    def __init__(self, display, authority=None):
        self._connection = Connection(display, authority=authority)
        self._connection._sock.settimeout(None)
        self._lock = threading.Condition()
        self._moves = []  # (monotonic time, window, x, y, width, height, border)
        self._closed = False
        self._connection.select_input(self._connection.root, SUBSTRUCTURE_NOTIFY_MASK)
        self._connection.sync()
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def _run(self):
        try:
            while True:
                packet = self._connection._read_message()
                if packet[0] & 0x7F == CONFIGURE_NOTIFY:
                    window, _, x, y, width, height, border = struct.unpack_from("<IIhhHHH", packet, 8)
                    with self._lock:
                        self._moves.append((time.monotonic(), window, x, y, width, height, border))
                        self._lock.notify_all()
        except (OSError, ConnectionError):
            with self._lock:
                self._closed = True
                self._lock.notify_all()

    def close(self):
        self._connection.close()

    def positions(self, window, since=0.0):
        """The successive (x, y) of window's outer top-left corner since a monotonic time,
        consecutive repeats collapsed."""
        with self._lock:
            moves = [m for m in self._moves if m[1] == window and m[0] >= since]
        result = []
        for move in moves:
            point = (move[2], move[3])
            if not result or result[-1] != point:
                result.append(point)
        return result

    def still_for(self):
        """Seconds since the last move of any window was recorded."""
        with self._lock:
            last = self._moves[-1][0] if self._moves else 0.0
        return time.monotonic() - last

    def wait(self, predicate, timeout):
        """Waits until predicate() holds, re-checking after every recorded move."""
        deadline = time.monotonic() + timeout
        with self._lock:
            while not predicate():
                remaining = deadline - time.monotonic()
                if remaining <= 0 or self._closed:
                    return predicate()
                self._lock.wait(min(remaining, 0.5))
        return True
