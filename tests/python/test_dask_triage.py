"""A real client: triage at scale with a Dask bag on a local cluster of two
worker processes, over Wine's folders. The results equal a plain loop."""
import collections
import os

import dask.bag
import pytest
from distributed import Client, LocalCluster

from fixture_paths import WINE_FOLDERS, files_under
from triage import first_group_digest


def digest_where(path):
    return first_group_digest(path), os.getpid()


# Debian's tornado warns of the way Debian's distributed starts its loop.
@pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")
def test_dask_bag_on_worker_processes_equals_a_plain_loop():
    paths = [str(path) for path in files_under(*WINE_FOLDERS)]
    plain = [first_group_digest(path) for path in paths]

    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
                      dashboard_address=None) as cluster, Client(cluster) as client:
        computed = dask.bag.from_sequence(paths, npartitions=16).map(digest_where).compute()
        workers = set(client.run(os.getpid).values())

    assert [result for result, _ in computed] == plain
    done_by = {pid for _, pid in computed}
    assert len(workers) == 2 and os.getpid() not in workers and done_by <= workers
    outcomes = collections.Counter(outcome[0] for _, outcome in plain)
    assert outcomes["ico"] > 30, outcomes
