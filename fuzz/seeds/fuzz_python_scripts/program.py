if a:
    b = $xD[[$xMNQ]].describe()  # $y
else:
    """it's $x"""
    tr.set(flag, 1, len(n))
plt.show()
$r=np.dot($x, $yA) + $aQ
