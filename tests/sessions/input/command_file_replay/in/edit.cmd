ia
b@[