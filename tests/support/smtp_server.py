"""A mail server for tests: SMTP with implicit TLS on 127.0.0.1.

Usage: smtp_server.py <certificate> <key> <user> <password> <folder>

Prints the port it listens on, then serves until it is killed. Each
connection adds a line to <folder>/connections.log; each mail accepted is
written as <folder>/mail-<n>.json: the envelope, the raw Subject header, the
decoded headers, the text part and each attachment's name and bytes (base64).
"""

import asyncio
import base64
import email
import email.policy
import json
import os
import ssl
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult


def main():
    warnings.simplefilter("ignore")
    certificate, key, user, password, folder = sys.argv[1:6]
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(certificate, key)
    count = [0]

    class Handler:
        async def handle_DATA(self, server, session, envelope):
            message = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
            text = None
            attachments = []
            for part in message.walk():
                if part.is_multipart():
                    continue
                if part.get_filename():
                    attachments.append({"name": part.get_filename(),
                                        "bytes": base64.b64encode(part.get_payload(decode=True)).decode()})
                elif text is None:
                    text = part.get_payload(decode=True).decode(part.get_content_charset() or "ascii")
            raw_subject = ""
            for line_key, value in email.message_from_bytes(envelope.original_content,
                                                            policy=email.policy.compat32).items():
                if line_key.lower() == "subject":
                    raw_subject = value
            count[0] += 1
            record = {
                "mail_from": envelope.mail_from,
                "rcpt_tos": envelope.rcpt_tos,
                "from": str(message["From"] or ""),
                "to": str(message["To"] or ""),
                "cc": str(message["Cc"] or ""),
                "subject": str(message["Subject"] or ""),
                "raw_subject": raw_subject,
                "text": text or "",
                "attachments": attachments,
            }
            path = os.path.join(folder, "mail-%d.json" % count[0])
            with open(path + ".tmp", "w") as out:
                json.dump(record, out)
            os.replace(path + ".tmp", path)
            return "250 OK"

    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (auth_data.login.decode() == user and auth_data.password.decode() == password)
        return AuthResult(success=ok, handled=False)

    def factory():
        with open(os.path.join(folder, "connections.log"), "a") as log:
            log.write("connection\n")
        return SMTP(Handler(), hostname="127.0.0.1", authenticator=authenticate,
                    auth_require_tls=False, decode_data=False)

    async def serve():
        server = await asyncio.get_running_loop().create_server(factory, "127.0.0.1", 0, ssl=context)
        print("port %d" % server.sockets[0].getsockname()[1], flush=True)
        await server.serve_forever()

    asyncio.run(serve())


if __name__ == "__main__":
    main()
