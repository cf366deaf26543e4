import sys

import tesvarov


def pytest_report_header(config):
    return f"tesvarov {tesvarov.__version__} from {tesvarov.__file__} on {sys.executable}"
