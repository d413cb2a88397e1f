"""End-to-end test of raw TCP printing: the page's calls of print_raw_tcp
through the real bridge to a printer stand-in on loopback. Usage:
print_tcp_e2e.py jobs --program P --port N --cert C --key K"""

import sys

from harness import LoopbackServer, Program, XServer, json_reply, private_home, run_named_test
from raw_sink import RawSink, unused_port


def test_jobs(args, checks):
    receipt = bytes(range(256)) * 4096  # 1 MiB, every byte value
    refused = unused_port()
    with RawSink() as sink:
        jobs = {
            "receipt": {"host": "127.0.0.1", "port": sink.port, "bytes": list(receipt)},
            "empty": {"host": "127.0.0.1", "port": sink.port, "bytes": []},
            "refused": {"host": "127.0.0.1", "port": refused, "bytes": [27, 64]},
            "port_text": {"host": "127.0.0.1", "port": "9100", "bytes": [27, 64]},
        }
        answer = json_reply(jobs)
        with XServer() as x, private_home() as home, \
                LoopbackServer(args.port, (args.cert, args.key), None,
                               {"/jobs": answer}) as server, \
                Program(args.program, x, home):
            checks.equal("receipt", server.wait_for("receipt"), {"resolved": None})
            checks.equal("empty", server.wait_for("empty"), {"resolved": None})
            checks.true("the printer got the receipt whole, then the empty job",
                        sink.received() == [receipt, b""])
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
