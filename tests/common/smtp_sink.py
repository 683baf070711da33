#!/usr/bin/python3
"""A mail sink for the tests, on aiosmtpd.

Listens on 127.0.0.1:PORT and stores every message it accepts in FOLDER as
NNNN.eml (the bytes as received) with NNNN.env beside it (lines "from=…",
"to=…" per addressee, "peer=<client port>"); the .eml appears last, whole.
--refuse ADDRESS (repeatable) answers RCPT for that address with 550.
--password PW demands AUTH (PLAIN or LOGIN, any user, this password) before
MAIL, without TLS. --tls CERT KEY offers STARTTLS and demands it before MAIL.
Runs until SIGTERM.
"""
import argparse
import os
import signal
import ssl
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


class Sink:
    def __init__(self, folder, refused):
        self.folder = folder
        self.refused = {a.lower() for a in refused}
        self.count = 0
        self.lock = threading.Lock()

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.refused:
            return "550 5.1.1 <%s>: Recipient address rejected" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        with self.lock:
            self.count += 1
            base = os.path.join(self.folder, "%04d" % self.count)
        lines = ["from=" + (envelope.mail_from or "")]
        lines += ["to=" + a for a in envelope.rcpt_tos]
        lines.append("peer=%d" % session.peer[1])
        with open(base + ".env", "w") as f:
            f.write("\n".join(lines) + "\n")
        with open(base + ".tmp", "wb") as f:
            f.write(envelope.original_content)
        os.rename(base + ".tmp", base + ".eml")
        return "250 OK stored"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--refuse", action="append", default=[])
    parser.add_argument("--password")
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    args = parser.parse_args()

    options = {}
    if args.password is not None:
        expected = args.password.encode()

        def authenticator(server, session, envelope, mechanism, auth_data):
            # handled=False: aiosmtpd itself answers a refusal with 535.
            return AuthResult(success=getattr(auth_data, "password", None) == expected, handled=False)

        options = dict(auth_required=True, auth_require_tls=False, authenticator=authenticator)
    if args.tls:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(*args.tls)
        options.update(tls_context=context, require_starttls=True)
    controller = Controller(Sink(args.folder, args.refuse), hostname="127.0.0.1", port=args.port,
                            **options)
    controller.start()
    done = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: done.set())
    print("ready", flush=True)
    done.wait()
    controller.stop()


if __name__ == "__main__":
    main()
