"""Triage at scale: each file's first icon group as .ico bytes, hashed. A
function of a module of its own, so that Dask's worker processes import it."""
import hashlib

import tesvarov


def first_group_digest(path):
    """(path, ("ico", SHA-256, size)) for the first group's .ico bytes, or
    (path, (failure class, status)) when the module raises."""
    try:
        with tesvarov.open(path) as source:
            ico = source.groups[0].ico()
    except tesvarov.Error as failure:
        return path, (type(failure).__name__, failure.status)
    return path, ("ico", hashlib.sha256(ico).hexdigest(), len(ico))
