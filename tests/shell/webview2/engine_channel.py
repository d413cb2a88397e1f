"""The test's end of the stand-in engine's control connection: the test
listens on loopback, the stand-in inside the program connects (the port is
in VELMORANT_STAND_IN_PORT) and answers one JSON line per command line."""

import json
import socket
import time

PORT_VARIABLE = "VELMORANT_STAND_IN_PORT"
# Generous: Wine starts slowly on a busy machine.
CONNECT_SECONDS = 180
ANSWER_SECONDS = 120


class EngineChannel:
    def __enter__(self):
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.listener.settimeout(1)
        self.port = self.listener.getsockname()[1]
        self.connection = None
        return self

    def __exit__(self, *_):
        if self.connection:
            self.connection.close()
        self.listener.close()

    def environment(self):
        return {PORT_VARIABLE: str(self.port)}

    def accept(self, program):
        """Waits for the stand-in of `program` to connect."""
        deadline = time.monotonic() + CONNECT_SECONDS
        while time.monotonic() < deadline and program.running():
            try:
                self.connection, _ = self.listener.accept()
            except TimeoutError:
                continue
            self.connection.settimeout(ANSWER_SECONDS)
            self.lines = self.connection.makefile("rb")
            return
        raise RuntimeError("the stand-in engine did not connect; the program's standard "
                           f"error:\n{program.error_output()}")

    def ask(self, command, **fields):
        self.connection.sendall(json.dumps(dict(command=command, **fields)).encode() + b"\n")
        line = self.lines.readline()
        if not line:
            raise RuntimeError(f"the stand-in closed its channel during {command}")
        return json.loads(line)
