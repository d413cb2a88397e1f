"""End-to-end test of raw TCP printing: the page's calls of print_raw_tcp
through the real bridge to a printer stand-in on loopback. Usage:
print_tcp_e2e.py jobs --program P --port N --cert C --key K"""

import json
import socket
import sys
import threading

from harness import LoopbackServer, Program, Reply, XServer, private_home, run_named_test


class Sink:
    """A printer stand-in on 127.0.0.1: keeps what each connection sends."""

    def __init__(self):
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.port = self.listener.getsockname()[1]
        self.received = []
        self.lock = threading.Lock()

    def serve(self):
        while True:
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            threading.Thread(target=self.read, args=(connection,), daemon=True).start()

    def read(self, connection):
        with connection:
            data = bytearray()
            while chunk := connection.recv(65536):
                data += chunk
        with self.lock:
            self.received.append(bytes(data))

    def __enter__(self):
        threading.Thread(target=self.serve, daemon=True).start()
        return self

    def __exit__(self, *_):
        self.listener.close()


def free_port():
    with socket.create_server(("127.0.0.1", 0)) as reserved:
        return reserved.getsockname()[1]


def test_jobs(args, checks):
    receipt = bytes(range(256)) * 4096  # 1 MiB, every byte value
    refused = free_port()
    with Sink() as sink:
        jobs = {
            "receipt": {"host": "127.0.0.1", "port": sink.port, "bytes": list(receipt)},
            "empty": {"host": "127.0.0.1", "port": sink.port, "bytes": []},
            "refused": {"host": "127.0.0.1", "port": refused, "bytes": [27, 64]},
            "port_text": {"host": "127.0.0.1", "port": "9100", "bytes": [27, 64]},
        }
        answer = Reply(body=json.dumps(jobs).encode(), content_type="application/json",
                       headers={"Access-Control-Allow-Origin": "*"})
        with XServer() as x, private_home() as home, \
                LoopbackServer(args.port, (args.cert, args.key), None,
                               {"/jobs": answer}) as server, \
                Program(args.program, x, home):
            checks.equal("receipt", server.wait_for("receipt"), {"resolved": None})
            checks.equal("empty", server.wait_for("empty"), {"resolved": None})
            with sink.lock:
                checks.true("the printer got the receipt whole, then the empty job",
                            sink.received == [receipt, b""])
            checks.equal("refused", server.wait_for("refused"), {"rejected": (
                f"Imprimante injoignable (127.0.0.1:{refused}) : "
                "Connection refused (os error 111)")})
            checks.equal("port_text", server.wait_for("port_text"), {"rejected": (
                "invalid args `port` for command `print_raw_tcp`: "
                'invalid type: string "9100", expected u16')})
            checks.equal("page error", server.report("page_error"), None)


if __name__ == "__main__":
    sys.exit(run_named_test({"jobs": test_jobs}, ["--program", "--cert", "--key"],
                            required=["--program", "--cert", "--key"]))
