#!/usr/bin/env python3
"""Counts the locked instructions a callgrind profile executed, and where.

Once any thread has run, every shared_ptr count taken or let go is a locked instruction, which
waits for the stores before it to reach memory. Callgrind counts instructions, not what kind
they are, so this reads a profile made with --dump-instr=yes, finds the instructions with a
lock prefix (and xchg with memory, locked without one) in each object file's disassembly, and
adds up how often each ran.

  valgrind --tool=callgrind --dump-instr=yes --callgrind-out-file=build.cg \\
      --toggle-collect='*Bench::Build*' build/release/bin/bench_level_build \\
      --benchmark_filter='BM_LevelBuild/1000$' --benchmark_min_time=0.001
  bench/locked_instructions.py build.cg [TOP]
"""
import collections
import re
import subprocess
import sys


def read_profile(path):
    """Executions of each (object file, address), and the function each address is in."""
    runs = collections.Counter()
    function_at = {}
    objects, functions = {}, {}
    obj = function = None
    address = 0
    after_call = False

    def named(line, table):
        number, _, name = line.partition('=')[2].partition(' ')
        if name:
            table[number] = name
        return table.get(number)

    with open(path) as profile:
        for line in profile:
            line = line.rstrip('\n')
            if not line:
                continue
            if line.startswith('ob='):
                obj = named(line, objects)
            elif line.startswith('cob='):
                named(line, objects)
            elif line.startswith('fn='):
                function = named(line, functions)
            elif line.startswith('cfn='):
                named(line, functions)
            elif line.startswith('calls='):
                # The next cost line is the call's inclusive cost, not the instruction's own.
                after_call = True
            elif line[0] in '0123456789+-*':
                fields = line.split()
                position = fields[0]
                if position.startswith('+'):
                    address += int(position[1:], 0)
                elif position.startswith('-'):
                    address -= int(position[1:], 0)
                elif position != '*':
                    address = int(position, 0)
                if after_call:
                    after_call = False
                    continue
                if len(fields) >= 3:
                    runs[(obj, address)] += int(fields[2])
                    function_at[(obj, address)] = function
    return runs, function_at


def locked_addresses(obj):
    listing = subprocess.run(['objdump', '-d', '--no-show-raw-insn', obj],
                             capture_output=True, text=True, check=True).stdout
    found = set()
    for line in listing.splitlines():
        match = re.match(r'\s*([0-9a-f]+):\s+(.*)', line)
        if match and (match.group(2).startswith('lock')
                      or re.match(r'xchg\s+%\w+,\(', match.group(2))):
            found.add(int(match.group(1), 16))
    return found


def main():
    runs, function_at = read_profile(sys.argv[1])
    top = int(sys.argv[2]) if len(sys.argv) > 2 else 25
    locked = {obj: locked_addresses(obj)
              for obj in {obj for obj, _ in runs} if obj and obj.startswith('/')}
    total = 0
    by_function = collections.Counter()
    for (obj, address), count in runs.items():
        if address in locked.get(obj, ()):
            total += count
            by_function[function_at[(obj, address)]] += count
    print('locked instructions executed:', total)
    for function, count in by_function.most_common(top):
        print(f'{count:9d}  {function}')


if __name__ == '__main__':
    main()
