#!/usr/bin/python3
"""Lighthouse over the web version for a phone (tools/lighthouse.py):

    tst_lighthouse.py SITIO CARPETA_NPM

Prints every category's score and the metrics, and fails unless
accessibility and best practices score 100 and the page moves under the
hunter's thumb by less than 0.1 of cumulative layout shift while it loads.
Performance is a figure of the machine as much as of the page: the benchmark
(bench/bench_web.py) reports it, nothing here asserts it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
import lighthouse  # noqa: E402


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    lhr = lighthouse.medir(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]))
    lighthouse.imprimir(lhr)
    errores = [f'{c}: {p} < 100 ({"; ".join(lighthouse.fallos(lhr, c))})'
               for c, p in lighthouse.puntuaciones(lhr).items()
               if c in ('accessibility', 'best-practices') and p < 100]
    cls = lighthouse.metrica(lhr, 'cumulative-layout-shift')
    if cls >= 0.1:
        errores.append(f'cumulative layout shift {cls:.3f} >= 0.1')
    for e in errores:
        print('FALLO:', e)
    return 1 if errores else 0


if __name__ == '__main__':
    sys.exit(main())
