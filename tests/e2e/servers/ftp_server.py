#!/usr/bin/python3
"""A small FTP server for the end-to-end tests, on 127.0.0.1 and a free port.

Prints "PORT <n>" on standard output once it listens. Options:
  --root DIR            directory served to the one user
  --user NAME           user name (the password comes from $FTP_TEST_PASSWORD)
  --cert PEM --key PEM  offer explicit TLS (AUTH TLS) with this certificate
  --tls-required        refuse log-ins that did not switch to TLS first
  --die-after-stor N    stop the whole server hard while the N+1-th STOR arrives
  --die-at NAME         stop the whole server hard when a STOR of NAME arrives
  --log FILE            one line per connection ("CONNECT") and per command
  --max-cons-per-ip N   refuse a client's connections beyond N at once (421)
"""
import argparse
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", default="web")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--tls-required", action="store_true")
    parser.add_argument("--die-after-stor", type=int, default=-1)
    parser.add_argument("--die-at")
    parser.add_argument("--log")
    parser.add_argument("--max-cons-per-ip", type=int, default=0)
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, os.environ.get("FTP_TEST_PASSWORD", ""), args.root,
                        perm="elradfmwMT")

    base = FTPHandler
    if args.cert:
        from pyftpdlib.handlers import TLS_FTPHandler
        base = TLS_FTPHandler

    log = open(args.log, "a", buffering=1) if args.log else None
    stors = {"count": 0}

    class Handler(base):
        def on_connect(self):
            if log:
                log.write("CONNECT\n")

        def pre_process_command(self, line, cmd, arg):
            if log:
                shown = "PASS ***" if cmd == "PASS" else line
                log.write(shown + "\n")
            if cmd == "STOR" and args.die_after_stor >= 0:
                if stors["count"] >= args.die_after_stor:
                    os._exit(3)
                stors["count"] += 1
            if cmd == "STOR" and args.die_at and arg == args.die_at:
                os._exit(3)
            return super().pre_process_command(line, cmd, arg)

    if args.cert:
        from pyftpdlib.handlers import TLS_DTPHandler

        class DataHandler(TLS_DTPHandler):
            # Current libcurl starts the data connection's TLS handshake as soon as it has
            # connected, before the transfer command; accept it right away instead of leaving
            # the ClientHello unread until the connection drops.
            def readable(self):
                return self._ssl_accepting or super().readable()

        Handler.dtp_handler = DataHandler
    Handler.authorizer = authorizer
    Handler.banner = "karvista test server"
    Handler.auth_failed_timeout = 0.1
    if args.cert:
        Handler.certfile = args.cert
        Handler.keyfile = args.key
        Handler.tls_control_required = args.tls_required
        Handler.tls_data_required = args.tls_required

    import logging
    logging.basicConfig(level=logging.ERROR)
    server = FTPServer(("127.0.0.1", 0), Handler)
    server.max_cons_per_ip = args.max_cons_per_ip
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    try:
        # A short poll: the loop otherwise notices some state changes of a data connection only
        # at its next wake-up, up to a second later.
        server.serve_forever(timeout=0.01, handle_exit=True)
    finally:
        server.close_all()


if __name__ == "__main__":
    sys.exit(main())
