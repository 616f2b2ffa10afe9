#!/usr/bin/python3
"""SMTP stand-in for tests (aiosmtpd, 127.0.0.1 only).

Usage: smtp_server.py CERT KEY DIR USER PASSWORD [plain]
With a certificate the server offers STARTTLS and requires it before AUTH and MAIL; "plain"
starts a server without encryption (it still accepts AUTH, to show the client never sends it).
Each message goes to DIR/msg-N.eml with DIR/msg-N.json (mail_from, rcpt_tos, login); every AUTH
attempt is appended to DIR/auth.log. The port goes to DIR/port.
"""
import json
import os
import socket
import ssl
import sys
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


def main():
    cert, key, folder, user, password = sys.argv[1:6]
    plain = len(sys.argv) > 6 and sys.argv[6] == "plain"
    counter = [0]
    lock = threading.Lock()

    def authenticator(server, session, envelope, mechanism, auth_data):
        with open(os.path.join(folder, "auth.log"), "a") as f:
            f.write(mechanism + "\n")
        if not isinstance(auth_data, LoginPassword):
            return AuthResult(success=False, handled=False)
        ok = auth_data.login.decode() == user and auth_data.password.decode() == password
        if ok:
            session.velmora_login = auth_data.login.decode()
        return AuthResult(success=ok, handled=False)

    class Handler:
        async def handle_DATA(self, server, session, envelope):
            with lock:
                n = counter[0]
                counter[0] += 1
            with open(os.path.join(folder, "msg-%d.eml" % n), "wb") as f:
                f.write(envelope.original_content or envelope.content)
            with open(os.path.join(folder, "msg-%d.json" % n), "w") as f:
                json.dump({"mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos,
                           "login": getattr(session, "velmora_login", "")}, f)
            return "250 OK"

    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    params = dict(authenticator=authenticator, auth_require_tls=not plain)
    if not plain:
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(cert, key)
        params.update(tls_context=ctx, require_starttls=True)
    controller = Controller(Handler(), hostname="127.0.0.1", port=port, **params)
    controller.start()
    with open(os.path.join(folder, "port.tmp"), "w") as f:
        f.write(str(port))
    os.replace(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
    threading.Event().wait()


if __name__ == "__main__":
    main()
