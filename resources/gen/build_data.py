"""Builds the files that ship beside the program, from the sources of the
resources folder:

    build_data.py skin <manifest> <skin folder> <rsvg-convert>
    build_data.py descriptions <program folder>      config.xml and layouts\\
    build_data.py language <id list> <source .ini> <target .lan> [<source> <target> ...]
    build_data.py frames <database file>

Any missing source or malformed entry ends the build with its reason.
"""

import sys

import devices
import language
import lightframes
import skin


def main(argv):
    try:
        if argv[:1] == ["skin"] and len(argv) == 4:
            skin.build(*argv[1:])
        elif argv[:1] == ["descriptions"] and len(argv) == 2:
            devices.write_descriptions(argv[1])
        elif argv[:1] == ["language"] and len(argv) >= 4 and len(argv) % 2 == 0:
            language.write_all(argv[2::2], argv[3::2], language.read_ids(argv[1]), devices.named_text_ids())
        elif argv[:1] == ["frames"] and len(argv) == 2:
            lightframes.write(argv[1])
        else:
            sys.exit(__doc__)
    except (OSError, ValueError, KeyError) as error:
        sys.exit("build_data.py %s: %s" % (argv[0], error))


if __name__ == "__main__":
    main(sys.argv[1:])
