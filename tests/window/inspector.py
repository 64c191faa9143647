"""A client for WebKit's remote inspector, as served by WEBKIT_INSPECTOR_HTTP_SERVER.

The HTTP server lists the inspectable pages at "/" and gives each a WebSocket at
/socket/<connection>/<target>/WebPage speaking the WebKit inspector protocol. This client
finds the page, opens its socket (a minimal RFC 6455 client: text frames, masking, no
extensions) and evaluates JavaScript in it with Runtime.evaluate.
"""

import base64
import json
import os
import re
import socket
import struct
import time
import urllib.request


class InspectorError(Exception):
    pass


def page_sockets(port):
    """The WebSocket paths of the inspectable pages, as listed by the HTTP server."""
    with urllib.request.urlopen(f"http://127.0.0.1:{port}/", timeout=5) as response:
        listing = response.read().decode("utf-8", "replace")
    return re.findall(r"/socket/\d+/\d+/WebPage", listing)


class WebSocket:
    def __init__(self, port, path, timeout=30):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        request = (
            f"GET {path} HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\nUpgrade: websocket\r\n"
            f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n"
        )
        self.sock.sendall(request.encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise InspectorError("inspector closed the connection during the handshake")
            head += chunk
        status, _, self.buffer = head.partition(b"\r\n\r\n")
        if b" 101 " not in status.split(b"\r\n", 1)[0]:
            raise InspectorError(f"handshake refused: {status[:200]!r}")

    def send(self, text):
        payload = text.encode()
        mask = os.urandom(4)
        n = len(payload)
        if n < 126:
            head = struct.pack("!BB", 0x81, 0x80 | n)
        elif n < 1 << 16:
            head = struct.pack("!BBH", 0x81, 0x80 | 126, n)
        else:
            head = struct.pack("!BBQ", 0x81, 0x80 | 127, n)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(head + mask + masked)

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(1 << 16)
            if not chunk:
                raise InspectorError("inspector closed the connection")
            self.buffer += chunk
        out, self.buffer = self.buffer[:n], self.buffer[n:]
        return out

    def receive(self):
        message = b""
        while True:
            b0, b1 = self._read(2)
            n = b1 & 0x7F
            if n == 126:
                (n,) = struct.unpack("!H", self._read(2))
            elif n == 127:
                (n,) = struct.unpack("!Q", self._read(8))
            payload = self._read(n)
            opcode = b0 & 0x0F
            if opcode == 0x8:
                raise InspectorError("inspector closed the socket")
            if opcode in (0x9, 0xA):
                continue
            message += payload
            if b0 & 0x80:
                return message.decode("utf-8")

    def close(self):
        self.sock.close()


class Inspector:
    """One inspected page. evaluate() runs an expression and returns its value."""

    def __init__(self, port, timeout=30):
        deadline = time.monotonic() + timeout
        paths = []
        while not paths:
            try:
                paths = page_sockets(port)
            except OSError:
                pass
            if not paths:
                if time.monotonic() > deadline:
                    raise InspectorError("no inspectable page appeared")
                time.sleep(0.05)
        self.ws = WebSocket(port, paths[0])
        self.next_id = 0
        self.events = []
        # The page's own target announces itself first; every call is sent through it.
        self.target = None
        self.ws.sock.settimeout(timeout)
        while self.target is None:
            event = json.loads(self.ws.receive())
            if event.get("method") == "Target.targetCreated":
                self.target = event["params"]["targetInfo"]["targetId"]

    def call(self, method, params=None, timeout=60):
        self.next_id += 1
        call_id = self.next_id
        message = json.dumps({"id": call_id, "method": method, "params": params or {}})
        self.next_id += 1
        outer = {"targetId": self.target, "message": message}
        self.ws.send(json.dumps({"id": self.next_id, "method": "Target.sendMessageToTarget",
                                 "params": outer}))
        self.ws.sock.settimeout(timeout)
        while True:
            reply = json.loads(self.ws.receive())
            if reply.get("method") == "Target.dispatchMessageFromTarget":
                reply = json.loads(reply["params"]["message"])
            if reply.get("id") == call_id:
                if "error" in reply:
                    raise InspectorError(f"{method}: {reply['error']}")
                return reply["result"]
            if "method" in reply:
                self.events.append(reply)

    def evaluate(self, expression, timeout=60):
        """The value of `expression`; a promise is awaited. JS exceptions raise InspectorError."""
        wrapped = (
            "(async () => { try { return JSON.stringify({ok: await (" + expression + ")}); }"
            " catch (e) { return JSON.stringify({err: String(e && e.message !== undefined ?"
            " e.message : e), raw: typeof e}); } })()"
        )
        # WebKit's Runtime.evaluate does not wait for promises; Runtime.awaitPromise does.
        promise = self.call("Runtime.evaluate", {"expression": wrapped}, timeout)
        if promise.get("wasThrown") or "objectId" not in promise["result"]:
            raise InspectorError(f"evaluation failed: {promise}")
        result = self.call("Runtime.awaitPromise", {"promiseObjectId": promise["result"]["objectId"],
                                                    "returnByValue": True}, timeout)
        if result.get("wasThrown"):
            raise InspectorError(f"evaluation threw: {result}")
        value = json.loads(result["result"]["value"])
        if "err" in value:
            raise JsError(value["err"], value["raw"])
        return value.get("ok")

    def close(self):
        self.ws.close()


class JsError(Exception):
    """A rejection or exception inside the page: its text and the JS type of what was thrown."""

    def __init__(self, text, raw_type):
        super().__init__(text)
        self.text = text
        self.raw_type = raw_type
