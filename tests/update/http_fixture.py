#!/usr/bin/env python3
"""The HTTP server of the update tests, on 127.0.0.1 and a port the system
picks, with a trap port beside it that counts and closes every connection
(for addresses that must never be opened). "<port> <trap port>" goes to the
port file once both listen. It ends by itself when the script that started
it is gone, or after --lifetime seconds.

Routes (GET):
  /files/<path>          the file below --root, with its Content-Length; 404 when missing
  /missing/<anything>    404 with a body that would pass for a version text
  /drop/<length>/<sent>  promises <length> bytes, sends <sent> of them, closes the connection
  /slow/<length>         promises <length> bytes, sends 10240 every 20 ms
  /nolength/<n>          <n> bytes without a Content-Length, then closes
  /text/<hex>            the bytes of <hex>
  /echo                  the request's User-Agent, Accept and Pragma headers, one a line
  /trapped               how many connections the trap port has taken
"""
import argparse
import http.server
import os
import socket
import sys
import threading
import time


def pattern(n):
    return bytes((i * 7 + i // 251) & 0xFF for i in range(n))


trapped = 0


def trap(listener):
    global trapped
    while True:
        connection, _ = listener.accept()
        trapped += 1
        connection.close()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'
    root = '.'

    def log_message(self, *args):
        pass

    def reply(self, status, body, length=True, close=False):
        self.send_response(status)
        self.send_header('Content-Type', 'application/octet-stream')
        if length:
            self.send_header('Content-Length', str(len(body)))
        if close or not length:
            self.send_header('Connection', 'close')
            self.close_connection = True
        self.end_headers()
        self.wfile.write(body)

    def promise(self, length):
        self.send_response(200)
        self.send_header('Content-Type', 'application/octet-stream')
        self.send_header('Content-Length', str(length))
        self.send_header('Connection', 'close')
        self.end_headers()
        self.close_connection = True

    def do_GET(self):
        parts = self.path.lstrip('/').split('/')
        kind, rest = parts[0], parts[1:]
        try:
            if kind == 'files':
                path = os.path.realpath(os.path.join(self.root, *rest))
                if not path.startswith(os.path.realpath(self.root) + os.sep) or not os.path.isfile(path):
                    self.reply(404, b'9.9.9')
                    return
                with open(path, 'rb') as f:
                    self.reply(200, f.read())
            elif kind == 'missing':
                self.reply(404, b'9.9.9')
            elif kind == 'drop':
                length, sent = int(rest[0]), int(rest[1])
                self.promise(length)
                self.wfile.write(pattern(sent))
                self.wfile.flush()
            elif kind == 'slow':
                length = int(rest[0])
                self.promise(length)
                data = pattern(length)
                for at in range(0, length, 10240):
                    self.wfile.write(data[at:at + 10240])
                    self.wfile.flush()
                    time.sleep(0.02)
            elif kind == 'nolength':
                self.reply(200, pattern(int(rest[0])), length=False)
            elif kind == 'text':
                self.reply(200, bytes.fromhex(rest[0]))
            elif kind == 'trapped':
                self.reply(200, str(trapped).encode())
            elif kind == 'echo':
                lines = ['agent=%s' % self.headers.get('User-Agent', ''),
                         'accept=%s' % self.headers.get('Accept', ''),
                         'pragma=%s' % self.headers.get('Pragma', '')]
                self.reply(200, ('\n'.join(lines) + '\n').encode())
            else:
                self.reply(404, b'9.9.9')
        except (BrokenPipeError, ConnectionResetError):
            # The client stopped the transfer.
            self.close_connection = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--root', required=True)
    parser.add_argument('--port-file', required=True)
    parser.add_argument('--lifetime', type=float, default=900)
    args = parser.parse_args()

    Handler.root = args.root
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
    server.daemon_threads = True
    listener = socket.socket()
    listener.bind(('127.0.0.1', 0))
    listener.listen(16)
    threading.Thread(target=trap, args=(listener,), daemon=True).start()
    with open(args.port_file + '.tmp', 'w') as f:
        f.write('%d %d\n' % (server.server_address[1], listener.getsockname()[1]))
    os.replace(args.port_file + '.tmp', args.port_file)

    parent = os.getppid()
    deadline = time.monotonic() + args.lifetime

    def watch():
        while os.getppid() == parent and time.monotonic() < deadline:
            time.sleep(0.5)
        os._exit(0)

    threading.Thread(target=watch, daemon=True).start()
    server.serve_forever()


if __name__ == '__main__':
    sys.exit(main())
