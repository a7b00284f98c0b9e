#!/usr/bin/env python3
"""Servers on 127.0.0.1 for the update tests, each on a free port.

  local_servers.py http  ROOT PORTFILE LOGFILE   serves ROOT, one requested path per line in LOGFILE
  local_servers.py stall PORTFILE                answers with headers and 10 bytes, then sends nothing
  local_servers.py ftp   ROOT PORTFILE USER PASSWORD
  local_servers.py redirect PORTFILE TARGET      answers every GET with a redirect to TARGET
  local_servers.py drip  PORTFILE                headers, then one byte every 0.3 s, never the end
  local_servers.py endless PORTFILE              a chunked body without end: 16 bytes, a pause of
                                                 0.2 s, then as fast as it goes
  local_servers.py gzip  PORTFILE SIZE           SIZE zero bytes, gzip-packed, as "Content-Encoding: gzip"
  local_servers.py status PORTFILE CODE          answers every GET with the HTTP status CODE
  local_servers.py sized PORTFILE ANNOUNCED SENT Content-Length ANNOUNCED, SENT bytes ("0123456789"
                                                 repeated), then the connection stays open

The port is written to PORTFILE once the server listens. Every server ends by itself after
LIFETIME seconds (environment, default 120), so that a test that dies leaves nothing running.
"""
import functools
import http.server
import os
import socket
import sys
import threading
import time
import zlib


def write_port(path, port):
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(port))
    os.replace(tmp, path)


def end_after_lifetime():
    lifetime = float(os.environ.get("LIFETIME", "120"))
    timer = threading.Timer(lifetime, lambda: os._exit(0))
    timer.daemon = True
    timer.start()


def serve_http(root, port_file, log_file):
    class Handler(http.server.SimpleHTTPRequestHandler):
        def log_message(self, fmt, *args):
            pass

        def do_GET(self):
            with open(log_file, "a") as log:
                log.write(self.path + "\n")
            super().do_GET()

    handler = functools.partial(Handler, directory=root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    write_port(port_file, server.server_address[1])
    server.serve_forever()


def serve_redirect(port_file, target):
    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, fmt, *args):
            pass

        def do_GET(self):
            self.send_response(302)
            self.send_header("Location", target)
            self.send_header("Content-Length", "0")
            self.end_headers()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    write_port(port_file, server.server_address[1])
    server.serve_forever()


def serve_status(port_file, code):
    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, fmt, *args):
            pass

        def do_GET(self):
            body = b"<html><body>%d</body></html>" % code
            self.send_response(code)
            if code == 401:
                self.send_header("WWW-Authenticate", 'Basic realm="Kugelwerk"')
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    write_port(port_file, server.server_address[1])
    server.serve_forever()


def serve_stall(port_file):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    write_port(port_file, listener.getsockname()[1])
    held = []
    while True:
        conn, _ = listener.accept()
        conn.recv(65536)
        conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + b"0123456789")
        held.append(conn)  # kept open, never another byte


def serve_each_connection(port_file, answer):
    """answer(conn) runs on a thread of its own for every connection, after the request."""
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    write_port(port_file, listener.getsockname()[1])

    def run(conn):
        try:
            request = b""
            while b"\r\n\r\n" not in request:
                more = conn.recv(65536)
                if not more:
                    return
                request += more
            answer(conn)
        except OSError:
            pass  # the client went away: that is how these answers end
        finally:
            conn.close()

    while True:
        conn, _ = listener.accept()
        threading.Thread(target=run, args=(conn,), daemon=True).start()


def drip(conn):
    conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n")
    while True:
        conn.sendall(b"x")
        time.sleep(0.3)


def endless(conn):
    data = b"0123456789abcdef" * 4096
    chunk = b"%x\r\n" % len(data) + data + b"\r\n"
    conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                 b"Transfer-Encoding: chunked\r\n\r\n10\r\n" + data[:16] + b"\r\n")
    time.sleep(0.2)  # the client sees a small first piece on its own
    while True:
        conn.sendall(chunk)


def sized(announced, sent):
    def answer(conn):
        conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % announced)
        body = b"0123456789" * (sent // 10 + 1)
        conn.sendall(body[:sent])
        while conn.recv(65536):
            pass  # held open until the client closes it
    return answer


def gzipped(size):
    packer = zlib.compressobj(9, zlib.DEFLATED, 31)
    body = packer.compress(bytes(size)) + packer.flush()

    def answer(conn):
        conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: %d\r\n\r\n" % len(body) + body)
        while conn.recv(65536):
            pass
    return answer


def serve_ftp(root, port_file, user, password):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer
    import logging

    logging.basicConfig(level=logging.ERROR)
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elr")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.auth_failed_timeout = 0.1  # a refused login answers at once
    server = FTPServer(("127.0.0.1", 0), handler)
    write_port(port_file, server.address[1])
    server.serve_forever()


def main():
    end_after_lifetime()
    mode = sys.argv[1]
    if mode == "http":
        serve_http(sys.argv[2], sys.argv[3], sys.argv[4])
    elif mode == "stall":
        serve_stall(sys.argv[2])
    elif mode == "redirect":
        serve_redirect(sys.argv[2], sys.argv[3])
    elif mode == "status":
        serve_status(sys.argv[2], int(sys.argv[3]))
    elif mode == "drip":
        serve_each_connection(sys.argv[2], drip)
    elif mode == "endless":
        serve_each_connection(sys.argv[2], endless)
    elif mode == "sized":
        serve_each_connection(sys.argv[2], sized(int(sys.argv[3]), int(sys.argv[4])))
    elif mode == "gzip":
        serve_each_connection(sys.argv[2], gzipped(int(sys.argv[3])))
    elif mode == "ftp":
        serve_ftp(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5])
    else:
        sys.exit("unknown mode " + mode)


if __name__ == "__main__":
    main()
