"""End-to-end test of receipt printing under Xvfb: a page of the application
host lists the printers of a private cupsd and prints a receipt on one of its
raw queues, whose loopback sink must hold exactly the page's bytes; a page of
another origin is refused. Usage:
printing_e2e.py spooler --program P --port N --cert C --key K --site DIR"""

import json
import os
import sys
import time

from harness import LoopbackServer, Program, Reply, XServer, private_home, run_named_test
from private_cups import PrivateCups

QUEUE = "Caisse-\u00c9PSON"
ACL = "Command {} not allowed by ACL"


def test_spooler(args, checks):
    tls = (args.cert, args.key)
    with PrivateCups(["zebra", QUEUE, "\u039a\u0391\u03a3\u03a3\u0391\u03a3"],
                     default="zebra") as cups, \
            XServer() as x, private_home() as home, \
            LoopbackServer(tls=tls, site=args.site) as foreign:
        setup = Reply(body=json.dumps({"queue": QUEUE, "foreign": foreign.origin}).encode(),
                      content_type="application/json")
        os.environ["CUPS_SERVER"] = cups.server
        with LoopbackServer(args.port, tls, args.site, {"/setup": setup}) as host, \
                Program(args.program, x, home):
            till = host.wait_for("till")
            checks.equal("printers", till["printers"], {"resolved": [
                {"name": QUEUE, "isDefault": False},
                {"name": "zebra", "isDefault": True},
                {"name": "\u039a\u0391\u03a3\u03a3\u0391\u03a3", "isDefault": False},
            ]})
            checks.equal("printed", till["printed"], {"resolved": None})
            checks.equal("the sink's job", cups.jobs(QUEUE, 1), [bytes(till["receipt"])])
            checks.equal("the foreign page's calls", host.wait_for("foreign"), {
                "origin": foreign.origin,
                "printers": {"rejected": ACL.format("list_printers")},
                "printed": {"rejected": ACL.format("print_raw_printer")},
            })
            time.sleep(1)
            checks.equal("jobs at the sink", len(cups.sinks[QUEUE].received()), 1)
            checks.equal("page errors", host.report("page_error"), None)


def main():
    return run_named_test({"spooler": test_spooler}, ("--program", "--cert", "--key", "--site"))


if __name__ == "__main__":
    sys.exit(main())
