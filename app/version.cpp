namespace qy {}
