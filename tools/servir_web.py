#!/usr/bin/env python3
"""Serves a folder on the loopback interface only, as any static host would.

    servir_web.py CARPETA [PUERTO]

PUERTO 0 (the default) takes any free port. The first line printed is the
address served, so that a script that starts this can read the port back.
Python's own server, with the types a web app needs whatever the system's
MIME table holds: WebAssembly must be served as application/wasm to be
compiled while it downloads. Files go from the disk to the socket by the
kernel (sendfile), as a real static host sends them.
"""
import functools
import http.server
import sys


class Manejador(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        '.wasm': 'application/wasm',
        '.webmanifest': 'application/manifest+json',
        '.js': 'text/javascript',
        '.css': 'text/css',
        '.html': 'text/html',
        '.png': 'image/png',
        '.jpg': 'image/jpeg',
        '.dat': 'application/octet-stream',
    }

    def copyfile(self, origen, destino):
        # The kernel copies the file to the socket (sendfile): Python's
        # copies, 64 KB at a time, would slow a large key's download.
        destino.flush()
        self.connection.sendfile(origen)

    def log_message(self, formato, *args):
        if '-v' in sys.argv:
            super().log_message(formato, *args)


def main():
    args = [a for a in sys.argv[1:] if a != '-v']
    if not args:
        print(__doc__, file=sys.stderr)
        return 2
    carpeta = args[0]
    puerto = int(args[1]) if len(args) > 1 else 0
    manejador = functools.partial(Manejador, directory=carpeta)
    with http.server.ThreadingHTTPServer(('127.0.0.1', puerto), manejador) as servidor:
        print(f'http://127.0.0.1:{servidor.server_address[1]}/', flush=True)
        try:
            servidor.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
