"""The command line shared by the checks of the source tree: one argument, the source root; each
finding is printed on a line of its own and makes the check exit with 1."""


def run(argv, check, usage, passed, self_test=None):
    if self_test and len(argv) == 2 and argv[1] == "--self-test":
        return self_test()
    if len(argv) != 2:
        print(usage)
        return 2
    found = check(argv[1])
    for line in found:
        print(line)
    if found:
        return 1
    print(passed)
    return 0
