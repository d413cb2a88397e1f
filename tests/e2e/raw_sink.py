"""A printer's raw port on loopback for the end-to-end tests: each
connection is one job, read to its end, then closed, and kept whole."""

import socket
import threading


class RawSink:
    """Listens on `host`:`port` (a free port for 0) until closed. Jobs are
    kept in the order they end; with `folder`, job n (from 0) is also
    written to "<folder>/<n>.bin", renamed into place once complete."""

    def __init__(self, host="127.0.0.1", port=0, folder=None):
        self.folder = folder
        self.jobs = []
        self.lock = threading.Lock()
        self.listener = socket.create_server((host, port))
        self.port = self.listener.getsockname()[1]
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        while True:
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            threading.Thread(target=self._read, args=(connection,), daemon=True).start()

    def _read(self, connection):
        with connection:
            data = bytearray()
            while chunk := connection.recv(65536):
                data += chunk
        self._keep(bytes(data))

    def _keep(self, data):
        with self.lock:
            number = len(self.jobs)
            if self.folder:
                partial = self.folder / f"{number}.part"
                partial.write_bytes(data)
                partial.rename(self.folder / f"{number}.bin")
            self.jobs.append(data)

    def received(self):
        with self.lock:
            return list(self.jobs)

    def close(self):
        self.listener.close()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()


def unused_port():
    """A port of 127.0.0.1 on which nothing listens: taken, then let go."""
    with socket.create_server(("127.0.0.1", 0)) as reserved:
        return reserved.getsockname()[1]
